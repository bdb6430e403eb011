// Quarnvale.dll as a host loads it: exactly three exports, nothing imported
// but Windows' own DLLs, and its version block.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"

namespace {
HMODULE Module() { return TheModule().Module(); }

// An HMODULE is the address the image is mapped at, so the DOS header lies right there and
// e_lfanew leads from it to the NT headers. The 32-bit layout holds only for an x86 image, which
// the first test asserts before it goes further.
const IMAGE_NT_HEADERS32* Headers(HMODULE module) {
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
}

// In a loaded image an RVA is an offset from the base, with no section lookup as in the file on
// disk. The range is not checked: a zero RVA would give the DOS header, so callers first assert
// that the directory entry is not zero.
template <class T>
const T* At(HMODULE module, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, so each byte goes in as unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value found points into block, so it is copied out here. A missing string comes back as
// text, which makes the comparison fail readably instead of reading a null pointer.
std::string VersionString(const std::vector<BYTE>& block, const char* query) {
    char* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&value), &length) || !value) return "<missing>";
    return std::string(value);
}
}  // namespace

TEST(EntryModule, ExportsExactlyTheConstructorDestructorAndCreat) {
    HMODULE module = Module();
    ASSERT_NE(module, nullptr);
    const IMAGE_NT_HEADERS32* nt = Headers(module);
    ASSERT_EQ(nt->Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    ASSERT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    ASSERT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(entry.VirtualAddress, 0u);
    const IMAGE_EXPORT_DIRECTORY* exports = At<IMAGE_EXPORT_DIRECTORY>(module, entry.VirtualAddress);
    EXPECT_STREQ(At<char>(module, exports->Name), "Quarnvale.dll");
    // This counts address slots, including exports by ordinal alone, which NumberOfNames leaves
    // out.
    EXPECT_EQ(exports->NumberOfFunctions, 3u);
    ASSERT_EQ(exports->NumberOfNames, 3u);
    const DWORD* names = At<DWORD>(module, exports->AddressOfNames);
    std::set<std::string> exported;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) exported.insert(At<char>(module, names[i]));
    // The names Microsoft's compiler gives CreatTool::CreatTool(), ~CreatTool()
    // and bool CreatTool::Creat(CString&, CString&, CString&, CWnd*) with the
    // host library's CString and CWnd.
    const std::set<std::string> expected = {QV_CONSTRUCTOR_EXPORT, QV_DESTRUCTOR_EXPORT, QV_CREAT_EXPORT};
    EXPECT_EQ(exported, expected);
    for (const std::string& name : expected) EXPECT_NE(::GetProcAddress(module, name.c_str()), nullptr) << name;
}

// The host never makes a CreatTool itself, but a class derived from it would
// call these with `this` in ECX; the constructor returns `this`.
TEST(EntryModule, ConstructorAndDestructorTakeThisInEcx) {
    HMODULE module = Module();
    ASSERT_NE(module, nullptr);
    void* constructor = reinterpret_cast<void*>(::GetProcAddress(module, QV_CONSTRUCTOR_EXPORT));
    void* destructor = reinterpret_cast<void*>(::GetProcAddress(module, QV_DESTRUCTOR_EXPORT));
    ASSERT_NE(constructor, nullptr);
    ASSERT_NE(destructor, nullptr);
    // The marked bytes start at offset 0, where a constructor would store the table pointer if the
    // class had virtual functions.
    unsigned char object[16] = {0x5A, 0x5A, 0x5A, 0x5A};
    EXPECT_EQ(QvHostCallConstructor(constructor, object), static_cast<void*>(object));
    QvHostCallDestructor(destructor, object);
    EXPECT_EQ(object[0], 0x5A);  // the class has no data: nothing is written
}

TEST(EntryModule, ImportsOnlyWindowsSystemDlls) {
    HMODULE module = Module();
    ASSERT_NE(module, nullptr);
    const IMAGE_DATA_DIRECTORY& entry = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(entry.VirtualAddress, 0u);
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
                                          "advapi32.dll", "ole32.dll",  "oleaut32.dll", "shell32.dll", "version.dll", "odbc32.dll"};
    std::vector<std::string> imported;
    // The import table carries no count: a descriptor of zeros ends it, seen here by its zero
    // Name. Names may be stored in either case, so they are lowered to match the set.
    for (const IMAGE_IMPORT_DESCRIPTOR* d = At<IMAGE_IMPORT_DESCRIPTOR>(module, entry.VirtualAddress); d->Name; ++d)
        imported.push_back(Lower(At<char>(module, d->Name)));
    EXPECT_FALSE(imported.empty());
    for (const std::string& name : imported) EXPECT_TRUE(system.count(name)) << "imports " << name;
}

TEST(EntryModule, VersionBlockNamesTheModule) {
    char path[MAX_PATH] = {};
    // The version functions read a file by path, so the path is asked of the loaded module and the
    // block comes from the same DLL.
    ASSERT_GT(::GetModuleFileNameA(Module(), path, MAX_PATH), 0u);
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(::GetFileVersionInfoA(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    // Only the low word is compared; the high word, which names the operating system, is left
    // open.
    EXPECT_EQ(fixed->dwFileOS & 0xFFFFu, static_cast<DWORD>(VOS__WINDOWS32));

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);  // one language: Chinese (PRC), Unicode
    // Language and code page, written as eight hex digits, name the string table: 0804 and 04B0
    // make the 080404B0 in the queries below.
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 0x04B0);

    EXPECT_EQ(VersionString(block, "\\StringFileInfo\\080404B0\\InternalName"), "Quarnvale.dll");
    EXPECT_EQ(VersionString(block, "\\StringFileInfo\\080404B0\\OriginalFilename"), "Quarnvale.dll");
    EXPECT_EQ(VersionString(block, "\\StringFileInfo\\080404B0\\FileVersion"), "1.0.0.1");
}
