#pragma once
// What kind of failure a statement met, whatever engine holds the library:
// the window chooses its sentence by this, never by an engine's own codes.
enum class DbErrorKind {
    None,
    Busy,                // another program or user holds what the change needs
    ReadOnly,            // the file, the driver or the role may not write
    DiskFull,
    Damaged,             // not a library, or a damaged one
    Constraint,          // the database refused the change (a key, say)
    InputOutput,         // reading or writing the file failed
    FileNoLongerAtPath,  // the path names another file now; the note is the whole message
    ConnectionLost,      // the server went away or ended the session
    Denied,              // the role may not do this
    Other,
};
