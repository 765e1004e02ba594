/*
 * Tests ReadProfileString, which returns the value stored under a section and key in an INI-style
 * file, or an empty string when the section, key or file is missing. A table-driven test writes
 * each case to its own file and compares the result. The cases cover case-insensitive names,
 * blanks, quotes, comments, duplicates, line ends, value length and text encodings. Further tests
 * cover paths that name no file, and the cache that reuses a parsed file until its modification
 * time or size changes.
 */
#include "lang/profile_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "temp_folder.h"

using fw::lang::ClearProfileCache;
using fw::lang::ReadProfileString;
using fw::test::TempFolder;

namespace {

// One row of the format table: a label printed on failure, the file contents, the section and key
// asked for, and the expected value.
struct FormatCase {
    const char* what;
    std::string contents;
    std::string section;
    std::string key;
    std::string expected;
};

// Builds the long values for the length cases; for example, Repeat("x", 3) gives "xxx".
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(ProfileReader, FollowsTheFormatRules) {
    const std::string e = "\xC3\xA9";  // é in UTF-8
    // The length cases read as follows. Three hundred x characters come back as 254. Three hundred
    // two-byte é characters come back as 254 é, or 508 bytes, so the cut counts characters. A
    // quoted run of 260 y characters loses its quotes first and is then cut to 254. An expected
    // empty string stands for an absent, empty or blank value alike.
    const FormatCase cases[] = {
        {"names ignore case, blanks around key and value dropped",
         "[FRMSETTINGS]\r\n   1007   =   &Ok now  \r\n", "frmSettings", "1007", "&Ok now"},
        {"accented section names ignore case", "[FRAN\xC3\x87" "AIS]\nk=v\n",
         "fran\xC3\xA7"
         "ais",
         "k", "v"},
        {"Cyrillic and Greek names ignore case", "[\xD0\xA0\xD0\xA3\xD0\xA1]\n\xCE\xA9=v\n",
         "\xD1\x80\xD1\x83\xD1\x81", "\xCF\x89", "v"},
        {"key name ignores case", "[s]\nOutPath=x\n", "S", "OUTPATH", "x"},
        {"blanks inside a section header", "[  frmMain  ]\n1=a\n", "frmMain", "1", "a"},
        {"text after the closing bracket", "[s] ; note\nk=v\n", "s", "k", "v"},
        {"tab counts as a blank", "[s]\n\tk\t=\tv\t\n", "s", "k", "v"},
        {"one pair of quotes is dropped", "[s]\nk=\"  Error: \"\n", "s", "k", "  Error: "},
        {"one pair of single quotes is dropped", "[s]\nk='  Error: '\n", "s", "k", "  Error: "},
        {"only the outer single quotes", "[s]\nk='l'homme'\n", "s", "k", "l'homme"},
        {"an apostrophe inside stays", "[s]\nk=l'homme\n", "s", "k", "l'homme"},
        {"quotes of two kinds stay", "[s]\nk='mixed\"\n", "s", "k", "'mixed\""},
        {"a lone single quote stays", "[s]\nk='\n", "s", "k", "'"},
        {"empty single quotes read empty", "[s]\nk=''\n", "s", "k", ""},
        {"only the outer pair", "[s]\nk=\"a\"b\"\n", "s", "k", "a\"b"},
        {"an unmatched quote stays", "[s]\nk=\"open\n", "s", "k", "\"open"},
        {"a lone quote stays", "[s]\nk=\"\n", "s", "k", "\""},
        {"empty quotes read empty", "[s]\nk=\"\"\n", "s", "k", ""},
        {"comment line", "[s]\n;k=v\n", "s", "k", ""},
        {"indented comment line", "[s]\n   ;k=v\n", "s", "k", ""},
        {"no inline comments", "[s]\nk=a ; b\n", "s", "k", "a ; b"},
        {"equals sign inside the value", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"first of two keys wins", "[s]\nk=first\nK=second\n", "s", "k", "first"},
        {"first of two sections wins", "[s]\nk=first\n[t]\n[S]\nk=second\n", "s", "k", "first"},
        {"a repeated section adds no keys", "[s]\nk=v\n[s]\nonly=here\n", "s", "only", ""},
        {"a repeated section does not hide later ones", "[s]\n[t]\n[s]\n[u]\nk=v\n", "u", "k", "v"},
        {"CR LF line ends", "[s]\r\na=1\r\nk=v\r\n", "s", "k", "v"},
        {"LF line ends", "[s]\na=1\nk=v", "s", "k", "v"},
        {"CR line ends", "[s]\ra=1\rk=v\r", "s", "k", "v"},
        {"mixed line ends and blank lines", "[s]\r\n\r\n\n\ra=1\rk=v\n", "s", "k", "v"},
        {"value of 300 characters is cut to 254", "[s]\nk=" + Repeat("x", 300) + "\n", "s", "k",
         Repeat("x", 254)},
        {"254 characters stay whole", "[s]\nk=" + Repeat("x", 254) + "\n", "s", "k",
         Repeat("x", 254)},
        {"the cut counts characters, not bytes", "[s]\nk=" + Repeat(e, 300) + "\n", "s", "k",
         Repeat(e, 254)},
        {"the cut comes after the quotes are dropped", "[s]\nk=\"" + Repeat("y", 260) + "\"\n", "s",
         "k", Repeat("y", 254)},
        {"bytes that are not UTF-8 read as Windows-1252",
         "[s]\nk=caf\xE9 \xFC"
         "ber\n",
         "s", "k",
         "caf" + e +
             " \xC3\xBC"
             "ber"},
        {"UTF-8 and Windows-1252 in one file", "[s]\nk=\xC3\xA9\xE9\n", "s", "k", e + e},
        {"a section name in Windows-1252",
         "[Fran\xE7"
         "ais]\nk=v\n",
         "Fran\xC3\xA7"
         "ais",
         "k", "v"},
        {"Windows-1252 quotes, dashes, ellipsis and euro sign",
         "[s]\nk=\x93"
         "Quoted\x94 \x96 \x85 5\x80\n",
         "s", "k",
         "\xE2\x80\x9C"
         "Quoted\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xA6 5\xE2\x82\xAC"},
        {"an \"oe\" section name ignores case",
         "[\x8C"
         "uvre]\nk=v\n",
         "\xC5\x93"
         "UVRE",
         "k", "v"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
        {"UTF-16 file with its byte-order mark",
         std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22), "s", "k", e},
        {"missing section", "[s]\nk=v\n", "t", "k", ""},
        {"missing key", "[s]\nk=v\n", "s", "j", ""},
        {"empty value", "[s]\nk=\nj=v\n", "s", "k", ""},
        {"blank value", "[s]\nk=   \n", "s", "k", ""},
        {"keys before any section belong to none", "k=v\n[s]\n", "s", "k", ""},
        {"a line without equals sign is ignored", "[s]\njust words\nk=v\n", "s", "just words", ""},
        {"a bracket line without its end is no section", "[s]\n[broken\nk=v\n", "s", "k", "v"},
        {"empty file", "", "s", "k", ""},
    };
    TempFolder folder;
    int n = 0;
    for (const auto& c : cases) {
        // A fresh file name per case keeps the cache from serving one case's parse for another
        // case.
        const std::string path = folder.write("case" + std::to_string(n++) + ".ini", c.contents);
        EXPECT_EQ(ReadProfileString(path, c.section, c.key), c.expected) << c.what;
    }
}

TEST(ProfileReader, MissingFileOrFolderReadsEmpty) {
    TempFolder folder;
    EXPECT_EQ(ReadProfileString(folder.path() + "/none.ini", "s", "k"), "");
    // A folder path and an empty path both read empty, just as a missing file does, rather than
    // failing.
    EXPECT_EQ(ReadProfileString(folder.path(), "s", "k"), "");  // a folder is not a file
    EXPECT_EQ(ReadProfileString("", "s", "k"), "");
}

TEST(ProfileReader, ParsedFileIsReusedUntilTimeOrSizeChange) {
    namespace fs = std::filesystem;
    // Starts from an empty cache, so the first read below parses the file.
    ClearProfileCache();
    TempFolder folder;
    const std::string path = folder.write("cache.ini", "[s]\nk=old\n");
    ASSERT_EQ(ReadProfileString(path, "s", "k"), "old");
    // The original time is kept so that later writes can be given it back.
    const auto stamp = fs::last_write_time(path);

    // Same size, same time: the parsed file is reused, so the new text is not seen.
    folder.write("cache.ini", "[s]\nk=new\n");
    // "new" and "old" have the same length, so restoring the stamp makes both the size and the
    // time match the parsed copy, and the stale value is returned.
    fs::last_write_time(path, stamp);
    EXPECT_EQ(ReadProfileString(path, "s", "k"), "old");

    // Another modification time: read again.
    fs::last_write_time(path, stamp + std::chrono::seconds(2));
    // Two seconds later with the same size: the time change alone forces a new parse.
    EXPECT_EQ(ReadProfileString(path, "s", "k"), "new");

    // Another size with the same time: read again.
    folder.write("cache.ini", "[s]\nk=newer\n");
    // "newer" is two characters longer, so only the size differs from the cached entry.
    fs::last_write_time(path, stamp + std::chrono::seconds(2));
    EXPECT_EQ(ReadProfileString(path, "s", "k"), "newer");

    // A removed file reads empty, and a file put back is read afresh.
    fs::remove(path);
    // Reading a removed file gives an empty string, not the last parsed value.
    EXPECT_EQ(ReadProfileString(path, "s", "k"), "");
    folder.write("cache.ini", "[s]\nk=old\n");
    fs::last_write_time(path, stamp);
    // The same contents and stamp as at the start read as "old" once more.
    EXPECT_EQ(ReadProfileString(path, "s", "k"), "old");
}

}  // namespace
