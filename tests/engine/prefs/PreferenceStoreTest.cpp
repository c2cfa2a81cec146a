/*
 * Exercises a JSON-backed key/value store against real files. A setter writes the file before it
 * returns, so the tests read its text, or open a second store on the same path, while the first
 * store is still alive. Loading happens in the constructor, which is why stderr capture starts
 * before a store is built when a warning is expected. The fixture supplies a folder and the path
 * of a prefs.json that does not exist until a test or a store writes it. A failing writer can be
 * injected to check what an interrupted save leaves behind.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "ScratchFolder.h"
#include "engine/prefs/DurableFileWriter.h"

namespace {

namespace fs = std::filesystem;
using Engine::PreferenceStore;

// Binary mode keeps the bytes as they are, so contents can be compared exactly. A file that cannot
// be opened gives an empty string, just as an empty file does, so existence needs its own check.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held but does not create parent folders. The stream closes on return,
// so a store opened next sees the full text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together make the folder name differ from test to test.
        _scratch.emplace("volley-prefs-" + std::string(info->test_suite_name()) + "-" + info->name());
        _folder = _scratch->Path();
        _file = _folder / "prefs.json";
    }
    void TearDown() override { _scratch.reset(); }

    // Optional because the name is only put together in SetUp; TearDown ends its lifetime by
    // resetting it.
    std::optional<Testing::ScratchFolder> _scratch;
    fs::path _folder;
    fs::path _file;
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveReopeningExactly) {
    // The extremes catch a detour through float, which cannot hold 2147483647 exactly.
    const int ints[] = {0, 3, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // 0.1f has no exact binary form and denorm_min is the smallest positive float, so printing too
    // few digits or flushing to zero would show up in the exact comparison below.
    const float floats[] = {0.0f,
                            0.1f,
                            2.0f,
                            -1.5e-7f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max()};
    // Covers characters that JSON must escape and a two-byte UTF-8 sequence. The empty string has
    // to come back as a stored value, not as the default.
    const std::string strings[] = {"", "plain", "quote \" and backslash \\", "line\nbreak", "caf\xc3\xa9"};
    {
        PreferenceStore store(_file);
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            store.SetInt("I" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            store.SetFloat("F" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            store.SetString("S" + std::to_string(i), strings[i]);
        }
    }
    PreferenceStore reopened(_file);
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        // 42 is not among the stored values, so a lost key cannot pass by returning its default.
        EXPECT_EQ(reopened.GetInt("I" + std::to_string(i), 42), ints[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(reopened.GetFloat("F" + std::to_string(i), 42.0f), floats[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(reopened.GetString("S" + std::to_string(i), "default"), strings[i]) << i;
    }
}

TEST_F(PreferenceStoreTest, FileIsAnObjectOfTypedMembersInWriteOrder) {
    {
        PreferenceStore store(_file);
        store.SetInt("LEVELINDEX", 3);
        store.SetInt("MONEY", 0);
        store.SetFloat("VOLUME", 1.0f);
        // Must not be the last member: the search for "0.1," below relies on the comma that
        // follows it, which a longer form such as 0.10000000149011612 would not match.
        store.SetFloat("SHORT", 0.1f);
        store.SetString("NAME", "x");
        store.SetInt("LEVELINDEX", 4);  // rewriting keeps the member's place
    }
    // The plain json type sorts its keys, which would hide the order in the file; ordered_json
    // keeps it.
    auto document = nlohmann::ordered_json::parse(ReadText(_file));
    ASSERT_TRUE(document.is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"LEVELINDEX", "MONEY", "VOLUME", "SHORT", "NAME"}));
    EXPECT_TRUE(document["LEVELINDEX"].is_number_integer());
    EXPECT_EQ(document["LEVELINDEX"], 4);
    // A whole float must stay a float in the file, or it would read back as an integer key.
    EXPECT_TRUE(document["VOLUME"].is_number_float());
    // Written in its shortest form, not as the widened double 0.10000000149011612.
    EXPECT_NE(ReadText(_file).find("0.1,"), std::string::npos);
    EXPECT_TRUE(document["NAME"].is_string());
}

TEST_F(PreferenceStoreTest, ReadsEachJsonTypeAsItsOwnKindOfKey) {
    // A number's spelling decides its kind: 2.0 is a float even though it is whole, so GetInt
    // gives the default. An integer that fits an int answers only GetInt, while 3000000000 answers
    // GetFloat as well.
    WriteText(_file, R"({"LEVELINDEX": 3, "VOLUME": 0.5, "WHOLE": 2.0, "NAME": "x", "BIG": 3000000000,
                          "FLAG": true, "LIST": [1], "NOTHING": null})");
    PreferenceStore store(_file);
    struct Case {
        const char* Key;
        bool Has;
        int Int;
        float Float;
        const char* String;
    };
    // Defaults used below: int -7, float -7.5, string "none".
    const Case cases[] = {
        {"LEVELINDEX", true, 3, -7.5f, "none"},
        {"VOLUME", true, -7, 0.5f, "none"},
        {"WHOLE", true, -7, 2.0f, "none"},
        {"NAME", true, -7, -7.5f, "x"},
        // Too big for an int: kept exactly, read as an int it is clamped.
        {"BIG", true, std::numeric_limits<int>::max(), 3.0e9f, "none"},
        {"FLAG", false, -7, -7.5f, "none"},
        {"LIST", false, -7, -7.5f, "none"},
        {"NOTHING", false, -7, -7.5f, "none"},
        {"MISSING", false, -7, -7.5f, "none"},
    };
    // Every key goes through all three getters, so a value that leaks into another kind is caught
    // along with one that is lost.
    for (const Case& c : cases) {
        EXPECT_EQ(store.HasKey(c.Key), c.Has) << c.Key;
        EXPECT_EQ(store.GetInt(c.Key, -7), c.Int) << c.Key;
        EXPECT_EQ(store.GetFloat(c.Key, -7.5f), c.Float) << c.Key;
        EXPECT_EQ(store.GetString(c.Key, "none"), c.String) << c.Key;
    }
}

TEST_F(PreferenceStoreTest, DeletedKeyIsGoneAfterReopening) {
    {
        PreferenceStore store(_file);
        store.SetInt("A", 1);
        store.SetString("B", "b");
        store.DeleteKey("A");
        // Deleting a key that was never set must neither throw nor disturb the others.
        store.DeleteKey("NEVER-SET");
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_EQ(store.GetInt("A", 9), 9);
    }
    PreferenceStore reopened(_file);
    EXPECT_FALSE(reopened.HasKey("A"));
    EXPECT_EQ(reopened.GetString("B"), "b");
}

// A key holds one value of one kind. After the string is set, the old 5 must not be reachable
// through GetInt, which falls back to its default of -1.
TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheKeysType) {
    PreferenceStore store(_file);
    store.SetInt("K", 5);
    store.SetString("K", "five");
    EXPECT_EQ(store.GetInt("K", -1), -1);
    EXPECT_EQ(store.GetString("K"), "five");
}

TEST_F(PreferenceStoreTest, UnreadableFileIsKeptAsideAndDefaultsAreUsed) {
    // Parsing is not enough: the array, the number and the string are valid JSON but not an
    // object, and are treated like the empty, cut-off and binary contents.
    const std::string contents[] = {"",   "{\"LEVELINDEX\": 3", "[1, 2]",
                                    "42", "\"text\"",           "\x01\x02\xff garbage"};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        // Starts each round with an empty folder; a copy left by the previous round would push the
        // next one to a higher number than the corrupt-1 expected here.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        WriteText(_file, content);
        fs::path aside = _folder / "prefs.json.corrupt-1";

        ::testing::internal::CaptureStderr();
        PreferenceStore store(_file);
        std::string warning = ::testing::internal::GetCapturedStderr();

        EXPECT_FALSE(store.HasKey("LEVELINDEX"));
        EXPECT_EQ(store.GetInt("LEVELINDEX", 11), 11);
        // The bad file is moved, not copied, so nothing stands at the original path until the next
        // write.
        EXPECT_FALSE(fs::exists(_file));
        EXPECT_EQ(ReadText(aside), content);
        EXPECT_NE(warning.find(_file.string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(aside.string()), std::string::npos) << warning;

        // The first write after that starts a new document with this key alone, and the copy set
        // aside keeps its bytes.
        store.SetInt("MONEY", 5);
        EXPECT_EQ(nlohmann::json::parse(ReadText(_file)), nlohmann::json::parse(R"({"MONEY": 5})"));
        EXPECT_EQ(ReadText(aside), content);
    }
}

TEST_F(PreferenceStoreTest, EarlierCorruptCopiesAreNeverOverwritten) {
    // Occupies the first number, so the two bad files that follow must take the next free ones:
    // "second" goes to corrupt-2 and "third" to corrupt-3.
    WriteText(_folder / "prefs.json.corrupt-1", "first");
    WriteText(_file, "second");
    ::testing::internal::CaptureStderr();
    { PreferenceStore store(_file); }
    WriteText(_file, "third");
    { PreferenceStore store(_file); }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadText(_folder / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(ReadText(_folder / "prefs.json.corrupt-2"), "second");
    EXPECT_EQ(ReadText(_folder / "prefs.json.corrupt-3"), "third");
}

TEST_F(PreferenceStoreTest, APathThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    fs::create_directories(_folder / "folder" / "inner");
    // A regular file in the middle of a path: the last case asks for a prefs.json beneath it, so
    // the parent is what gets refused.
    WriteText(_folder / "folder" / "inner" / "keep.txt", "mine");
    fs::create_directory_symlink(_folder / "folder", _folder / "link-to-folder");
    fs::create_symlink(_folder / "missing.json", _folder / "dangling");
    fs::create_symlink("/dev/null", _folder / "device");
    // Opening a pipe for reading normally blocks until a writer appears, so a store that opened
    // the path before checking its type would hang here.
    ASSERT_EQ(::mkfifo((_folder / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* Name;
        const char* What;
    };
    const Case cases[] = {{"folder", "is a directory"},
                          {"link-to-folder", "is a directory"},
                          {"dangling", "is a symbolic link to nothing"},
                          {"device", "is a character device"},
                          {"fifo", "is a named pipe"},
                          {"folder/inner/keep.txt/prefs.json", "is not a directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path path = _folder / c.Name;
        try {
            // Refusal comes from construction itself, before any value is read or set.
            PreferenceStore store(path);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            // rfind with position 0 is a starts-with test: the message must begin with the path as
            // it was passed, not with the target of a link.
            EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": ", 0), 0u) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.What), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(ReadText(_folder / "folder" / "inner" / "keep.txt"), "mine");
    // The five entries are folder, link-to-folder, dangling, device and fifo. A sixth would mean
    // that a refused path was set aside or a file was written.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(_folder)) {
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, 5u) << "nothing was moved or written";
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(fs::exists(_folder / "missing.json"));
}

TEST_F(PreferenceStoreTest, AStoredIntegerOutOfItsRangeIsClampedOrRefusedNamingTheKey) {
    struct Case {
        // The raw JSON text of the value, so a row can hold something that is no int at all.
        const char* Stored;
        int Loaded;
        const char* Warning;  // empty: none
    };
    // The range asked for is 0 to the largest int; the default is 11.
    const Case cases[] = {
        {"2147483647", 2147483647, ""},
        {"0", 0, ""},
        {"-4", 0, "LEVELINDEX: -4 is out of range (0 to 2147483647); using 0"},
        {"99999999999", 2147483647,
         "LEVELINDEX: 99999999999 is out of range (0 to 2147483647); using 2147483647"},
        {"-99999999999", 0, "LEVELINDEX: -99999999999 is out of range"},
        {"\"seven\"", 11, "LEVELINDEX: \"seven\" is not an integer; using 11"},
        {"3.7", 11, "LEVELINDEX: 3.7 is not an integer; using 11"},
        {"99999999999999999999", 11, "LEVELINDEX: 1e+20 is not an integer; using 11"},
    };
    // Integers that fit 64 bits are clamped to the nearer bound: -4 gives 0 and 99999999999 gives
    // 2147483647. 99999999999999999999 does not fit, is parsed as the floating-point 1e+20 and so
    // counts as not an integer, like 3.7 and "seven"; these give the default 11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        // The value sits between two good members, so damage to either side would show.
        const std::string text =
            std::string(R"({"MONEY": 30, "LEVELINDEX": )") + c.Stored + R"(, "NAME": "x"})";
        WriteText(_file, text);
        ::testing::internal::CaptureStderr();
        PreferenceStore store(_file);
        EXPECT_EQ(store.GetIntInRange("LEVELINDEX", 11, 0, std::numeric_limits<int>::max()), c.Loaded);
        std::string warning = ::testing::internal::GetCapturedStderr();
        if (*c.Warning == '\0') {
            EXPECT_EQ(warning, "");
        } else {
            // A substring search, so a row may give just the start of its message, as the one for
            // -99999999999 does.
            EXPECT_NE(warning.find(_file.string() + ": " + c.Warning), std::string::npos) << warning;
        }
        // Reading touches nothing, and the neighbours of a bad value stay.
        EXPECT_EQ(ReadText(_file), text);
        EXPECT_EQ(store.GetInt("MONEY"), 30);
        // Setting one key rewrites the whole file; the bad value must be carried along, neither
        // dropped nor a reason to lose its neighbours.
        store.SetInt("MONEY", 31);
        PreferenceStore reopened(_file);
        EXPECT_EQ(reopened.GetInt("MONEY"), 31);
        EXPECT_EQ(reopened.GetString("NAME"), "x");
        EXPECT_TRUE(reopened.HasKey("LEVELINDEX"));
    }
}

TEST_F(PreferenceStoreTest, AnIntegerTooWideForAnIntIsRewrittenExactly) {
    WriteText(_file, R"({"BIG": 99999999999})");
    PreferenceStore store(_file);
    // Setting an unrelated key forces the rewrite. BIG must go out as the 64-bit value that was
    // loaded, not as the 2147483647 that GetInt would report.
    store.SetInt("OTHER", 1);
    EXPECT_EQ(nlohmann::json::parse(ReadText(_file))["BIG"].get<int64_t>(), 99999999999);
}

// Writes the first half of the file, then fails the way it is told to.
class InterruptedWriter final : public Engine::IFileWriter {
public:
    enum class Failure { None, ReturnFalse, Throw };
    // Keeps a reference, so a test can change the mode after the store has taken ownership of the
    // writer. The variable must therefore outlive the store.
    explicit InterruptedWriter(Failure& failure) : _failure(failure) {}

    bool Write(const fs::path& path, std::string_view contents) override {
        if (_failure == Failure::None) {
            return Engine::DurableFileWriter().Write(path, contents);
        }
        // Leaves a truncated file at the path the store passed in. If that were the final path,
        // the old preferences would already be gone.
        WriteText(path, std::string(contents.substr(0, contents.size() / 2)));
        if (_failure == Failure::Throw) {
            throw std::runtime_error("device lost");
        }
        return false;
    }

private:
    Failure& _failure;
};

TEST_F(PreferenceStoreTest, InterruptedWriteLeavesTheOldFileAndNoTemporaryFile) {
    using Failure = InterruptedWriter::Failure;
    for (Failure mode : {Failure::ReturnFalse, Failure::Throw}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        // Declared before the store so that it is destroyed after it. The first write succeeds,
        // which gives the old file that must survive.
        Failure failure = Failure::None;
        PreferenceStore store(_file, std::make_unique<InterruptedWriter>(failure));
        store.SetInt("LEVELINDEX", 3);
        const std::string before = ReadText(_file);

        failure = mode;
        ::testing::internal::CaptureStderr();
        // The two failures surface differently: an exception from the writer passes out through
        // SetInt, while a false return lets SetInt finish normally. The file and folder must look
        // the same after both.
        if (mode == Failure::Throw) {
            EXPECT_THROW(store.SetInt("LEVELINDEX", 4), std::runtime_error);
        } else {
            store.SetInt("LEVELINDEX", 4);
        }
        ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(ReadText(_file), before);
        // Counts the folder's entries; a half-written temporary file would make it 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(_folder), fs::directory_iterator{}), 1)
            << "only prefs.json may remain";
        EXPECT_EQ(store.GetInt("LEVELINDEX"), 4);  // kept in memory for the next write

        failure = Failure::None;
        // Writing another key also saves the 4 that failed earlier, because each write covers
        // everything held in memory.
        store.SetInt("MONEY", 1);
        PreferenceStore reopened(_file);
        EXPECT_EQ(reopened.GetInt("LEVELINDEX"), 4);
        EXPECT_EQ(reopened.GetInt("MONEY"), 1);
    }
}

TEST_F(PreferenceStoreTest, MissingFoldersAreCreatedOnFirstWriteOnly) {
    fs::path nested = _folder / "a" / "b" / "prefs.json";
    // Two folder levels are missing. Opening and reading must cope without them, and the first
    // SetInt has to create both.
    PreferenceStore store(nested);
    EXPECT_EQ(store.GetInt("LEVELINDEX", 2), 2);
    EXPECT_FALSE(fs::exists(_folder / "a")) << "reading must not create anything";
    store.SetInt("LEVELINDEX", 3);
    EXPECT_EQ(PreferenceStore(nested).GetInt("LEVELINDEX"), 3);
}

TEST_F(PreferenceStoreTest, InMemoryStoreKeepsValuesAndTouchesNoFile) {
    const fs::path workingFolder = fs::current_path();
    // A store without a path that still wrote something under a relative name would now write into
    // the scratch folder, where the emptiness check sees it. The working folder is process-wide,
    // so it is restored before the checks and before the scratch folder goes.
    fs::current_path(_folder);
    PreferenceStore store;
    store.SetInt("A", 1);
    store.SetFloat("B", 2.5f);
    store.SetString("C", "c");
    fs::current_path(workingFolder);
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_EQ(store.GetFloat("B"), 2.5f);
    EXPECT_EQ(store.GetString("C"), "c");
    EXPECT_TRUE(store.Path().empty());
    EXPECT_TRUE(fs::is_empty(_folder));
}

TEST_F(PreferenceStoreTest, InvalidUtf8InAStringDoesNotLoseTheWrite) {
    PreferenceStore store(_file);
    store.SetInt("LEVELINDEX", 3);
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's default serialisation throws on
    // it. The save must still go through; only the key's presence is checked, not what its text
    // became.
    store.SetString("NAME", "bad \xff byte");
    PreferenceStore reopened(_file);
    EXPECT_EQ(reopened.GetInt("LEVELINDEX"), 3);
    EXPECT_TRUE(reopened.HasKey("NAME"));
}

// Restores one environment variable when it leaves scope, since the environment is shared by every
// test in the process.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : _name(name) {
        if (const char* value = std::getenv(name)) {
            // Copied into a string because a later setenv or unsetenv may invalidate the pointer
            // from getenv.
            _saved = value;
        }
    }
    ~EnvironmentGuard() {
        if (_saved) {
            ::setenv(_name, _saved->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // Null removes the variable, while an empty string sets it to empty; the path rules are tested
    // with both.
    void Set(const char* value) {
        if (value) {
            ::setenv(_name, value, 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    // Not copied, so the name must outlive the guard; string literals do.
    const char* _name;
    // Empty when the variable was unset at the start, which is different from being set to an
    // empty string.
    std::optional<std::string> _saved;
};

TEST(PreferenceStoreDefaultPath, FollowsTheDataHomeConvention) {
    struct Case {
        const char* DataHome;
        const char* Home;
        const char* Expected;
    };
    // A non-empty data home wins, and an empty one counts as unset, so HOME with .local/share
    // takes over. With neither, the result is a relative path.
    const Case cases[] = {
        {"/data", "/home/u", "/data/game/prefs.json"},
        {"", "/home/u", "/home/u/.local/share/game/prefs.json"},
        {nullptr, "/home/u", "/home/u/.local/share/game/prefs.json"},
        {nullptr, nullptr, "game/prefs.json"},
    };
    EnvironmentGuard dataHome("XDG_DATA_HOME");
    EnvironmentGuard home("HOME");
    for (const Case& c : cases) {
        dataHome.Set(c.DataHome);
        home.Set(c.Home);
        EXPECT_EQ(PreferenceStore::DefaultPath("game"), fs::path(c.Expected));
    }
}

}  // namespace
