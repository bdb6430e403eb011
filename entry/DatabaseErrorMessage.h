#pragma once
// Tells the user why the latest database operation failed: the database's
// own description, no icon, under the module's default caption.
void ShowDatabaseError();
