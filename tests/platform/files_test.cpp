// Numbered files: field reading, number fields, print endings, errors and the
// all-or-nothing rewrite.
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RaisedError {
    int code;
};

// Turns a run-time error into a C++ exception, so control leaves the failing call at once and the
// code travels with it to code_of.
void throw_error() { throw RaisedError{error_code()}; }

// Gives each test an empty folder of its own and the throwing handler. The process id in the
// folder's name keeps test programs that run at the same time apart.
class Files : public ::testing::Test {
protected:
    fs::path dir;
    fs::path old_cwd;

    void SetUp() override {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("bw2_files_" + std::to_string(::getpid()));
        // An earlier process with the same id may have left its folder behind; the tests that list
        // the folder need it to start empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
        rtl_test_init(dir.string());
        error_set_handler(throw_error);
    }
    void TearDown() override {
        // The layer goes back to the old folder before this one is removed, so it is not left
        // working in a folder that no longer exists.
        rtl_test_init(old_cwd.string());
        fs::remove_all(dir);
    }
    // Binary mode here and in read keeps the line-end bytes as they are, which the tests compare
    // exactly.
    void write(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs f and returns the code of the run-time error it raised, or 0 if it raised none. Other
    // exceptions, such as rtl_program_end, pass through to the caller.
    static int code_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const RaisedError& e) {
            return e.code;
        }
        return 0;
    }
};

TEST_F(Files, FieldsAreReadByTheReadingRules) {
    struct Case {
        const char* content;
        std::vector<std::string> fields;  // then reading once more is error 62
    };
    // Some cases turn on what counts as one line end. CR LF is a single end, but in "a\n\rb" LF
    // and CR come the other way round and are two, so an empty field stands between a and b. In
    // "x,\r\ny" the comma ends x and the line end then closes an empty field. Blanks alone at the
    // end of the file, as after "last", make no field.
    const Case cases[] = {
        {"abc\r\ndef\r\n", {"abc", "def"}},
        {"abc\ndef", {"abc", "def"}},
        {"abc\rdef\r", {"abc", "def"}},
        {"a,b,c\r\n", {"a", "b", "c"}},
        {"  1,2\r\n", {"1", "2"}},
        {" \t lead\r\n", {"lead"}},
        {"trail \t \r\nx", {"trail", "x"}},
        {"in side\r\n", {"in side"}},
        {"\r\n\r\nx\r\n", {"", "", "x"}},
        {"a\n\rb", {"a", "", "b"}},
        {"x,\r\ny", {"x", "", "y"}},
        {"\"quoted, with comma\"\r\nnext", {"quoted, with comma", "next"}},
        {"  \"  kept  \"\r\n", {"  kept  "}},
        {"\"q\" dropped,next\r\n", {"q", "next"}},
        {"\"over\r\ntwo lines\"\r\n", {"over\r\ntwo lines"}},
        {"\"unclosed", {"unclosed"}},
        {"a line of thirty characters...\r\n", {"a line of thirty characters..."}},
        {"", {}},
        {"last\r\n   ", {"last"}},
    };
    for (const Case& c : cases) {
        write("f.txt", c.content);
        file_open("f.txt", FILE_INPUT, 1);
        std::vector<std::string> got;
        // Reads just as many fields as the case lists; the extra read below must then raise 62,
        // which shows that no field was left over.
        for (size_t i = 0; i < c.fields.size(); ++i) got.push_back(file_input_text(1));
        EXPECT_EQ(got, c.fields) << "content: " << testing::PrintToString(std::string(c.content));
        EXPECT_EQ(code_of([] { file_input_text(1); }), 62)
            << "content: " << testing::PrintToString(std::string(c.content));
        // Number 1 has to be free before the next case, since opening a number already in use is
        // error 55.
        file_close(1);
    }
}

TEST_F(Files, NumberFields) {
    // Each read takes the next field, so the expectations below must keep the order of this text.
    // 40000 does not fit 16 bits and is therefore read with file_input_int32.
    write("n.txt", " 1024 \r\n-5 \r\n-32768\r\n32767\r\n2.5\r\n-1.5\r\n12abc\r\nabc\r\n40000\r\n1.25\r\n");
    file_open("n.txt", FILE_INPUT, 2);
    EXPECT_EQ(file_input_int16(2), 1024);
    EXPECT_EQ(file_input_int16(2), -5);
    EXPECT_EQ(file_input_int16(2), -32768);
    EXPECT_EQ(file_input_int16(2), 32767);
    EXPECT_EQ(file_input_int16(2), 2);   // halves go to the even neighbour
    EXPECT_EQ(file_input_int16(2), -2);
    EXPECT_EQ(file_input_int16(2), 12);  // the leading number counts
    EXPECT_EQ(file_input_int16(2), 0);   // no number reads 0
    EXPECT_EQ(file_input_int32(2), 40000);
    EXPECT_DOUBLE_EQ(file_input_number(2), 1.25);
    file_close(2);

    enum Target { Int16, Int32, Double };
    struct Range {
        const char* text;
        Target target;
    };
    // The plain integers lie one step outside their type: 32768 is 32767 + 1 and -2147483649 is
    // -2147483648 - 1. 1E400 is beyond the largest double, about 1.8E308, and in -1D999 the D
    // marks an exponent as E does.
    for (Range r : {Range{"32768", Int16}, Range{"-32769", Int16}, Range{"1E10", Int16},
                    Range{"2147483648", Int32}, Range{"-2147483649", Int32}, Range{"1E400", Double},
                    Range{"-1D999", Double}}) {
        write("big.txt", std::string(r.text) + "\r\n");
        file_open("big.txt", FILE_INPUT, 3);
        int code = r.target == Int16   ? code_of([] { file_input_int16(3); })
                   : r.target == Int32 ? code_of([] { file_input_int32(3); })
                                       : code_of([] { file_input_number(3); });
        EXPECT_EQ(code, 6) << r.text;
        // The error does not close the file, and the next round opens number 3 again.
        file_close(3);
    }
}

TEST_F(Files, PrintEndings) {
    file_open("out.txt", FILE_OUTPUT, 9);
    file_print(9, "Resolution: 1024", PRINT_STAY);  // one space
    file_print(9, "x 768", PRINT_ZONE);             // one space, then to column 29
    file_print(9, "Next");
    file_print(9, "1234567890123", PRINT_ZONE);  // the space reaches column 15 itself
    file_print(9, "B", PRINT_ZONE);
    file_print(9, "", PRINT_LINE_END);
    file_close(9);
    // Print zones are 14 columns wide and start at columns 1, 15 and 29. The first line holds 16 +
    // 1 + 5 = 22 characters, so 6 spaces bring Next to column 29. In the second, 13 digits and one
    // space fill the first zone, B stands in column 15, and 13 spaces fill up to column 28 before
    // the line ends.
    EXPECT_EQ(read("out.txt"), "Resolution: 1024 x 768      Next\r\n"
                               "1234567890123 B" + std::string(13, ' ') + "\r\n");
}

TEST_F(Files, RewindEofAndGamePaths) {
    fs::create_directories(dir / "Sub");
    write("Sub/s.txt", "one\r\ntwo\r\n");
    // Game paths use backslashes; the file was written with the host's own separator, so this also
    // checks that the two meet.
    EXPECT_TRUE(file_exists("Sub\\s.txt"));
    file_open("Sub\\s.txt", FILE_INPUT, 1);
    EXPECT_FALSE(file_eof(1));
    EXPECT_EQ(file_input_text(1), "one");
    EXPECT_EQ(file_input_text(1), "two");
    EXPECT_TRUE(file_eof(1));
    // Positions count from 1, so this goes back to the first byte; the end-of-file state must
    // clear with it.
    file_seek(1, 1);
    EXPECT_FALSE(file_eof(1));
    EXPECT_EQ(file_input_text(1), "one");
    file_close(1);
    file_close(1);    // not open: nothing
    file_close(-77);  // no such connection: nothing
    file_delete("Sub\\s.txt");
    EXPECT_FALSE(file_exists("Sub\\s.txt"));
    EXPECT_FALSE(file_exists("Sub"));  // a folder is no file
}

TEST_F(Files, ErrorCodes) {
    write("in.txt", "x\r\n");
    struct Case {
        const char* name;
        std::function<void()> action;
        int code;
    };
    // The actions leave open what they opened, so each case that succeeds in opening a file has a
    // number of its own. Number 5 must stay unused by the others, because two cases rely on it
    // being closed.
    const Case cases[] = {
        {"open a number already open", [] { file_open("in.txt", FILE_INPUT, 4); file_open("in.txt", FILE_INPUT, 4); }, 55},
        {"read a number not open", [] { file_input_text(5); }, 52},
        {"print to a number not open", [] { file_print(5, "x"); }, 52},
        {"number 0", [] { file_open("in.txt", FILE_INPUT, 0); }, 52},
        {"number 256", [] { file_open("in.txt", FILE_INPUT, 256); }, 52},
        {"missing input file", [] { file_open("missing.txt", FILE_INPUT, 6); }, 53},
        {"delete a missing file", [] { file_delete("missing.txt"); }, 53},
        {"read past the end", [] { file_open("in.txt", FILE_INPUT, 7); file_input_text(7); file_input_text(7); }, 62},
        {"print to an input file", [] { file_open("in.txt", FILE_INPUT, 8); file_print(8, "x"); }, 54},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(code_of(c.action), c.code) << c.name;
        EXPECT_EQ(error_line() > 0, true) << c.name;
    }
}

TEST_F(Files, RewriteReplacesTheFileWholeOrNotAtAll) {
    write("Brindlewake.inf", "old\r\n");
    file_open("Brindlewake.inf", FILE_OUTPUT, 1);
    file_print(1, "new line 1");
    file_print(1, "new line 2");
    // until the close the old content stands complete
    EXPECT_EQ(read("Brindlewake.inf"), "old\r\n");
    file_close(1);
    EXPECT_EQ(read("Brindlewake.inf"), "new line 1\r\nnew line 2\r\n");

    // a rewrite that cannot be completed leaves the target untouched and no
    // stray temporary file behind
    fs::create_directories(dir / "target");
    // A folder already has this name, yet open and print succeed, because the output is kept apart
    // from the target until the close. Only the close, which has to put the file in place, can
    // fail, here with 75.
    file_open("target", FILE_OUTPUT, 2);
    file_print(2, "lost");
    EXPECT_EQ(code_of([] { file_close(2); }), 75);
    EXPECT_TRUE(fs::is_directory(dir / "target"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // The listing has to be exact: a temporary file left by the failed close would show up as a
    // third name.
    EXPECT_EQ(names, (std::vector<std::string>{"Brindlewake.inf", "target"}));
}

// A program killed in the middle of a rewrite, again and again: the file
// stays whole and at most one temporary file is left, which the next
// rewrite takes up. Two rewrites of one file at once each replace it whole.
TEST_F(Files, KilledRewritesLeaveTheFileWholeAndNoLitter) {
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    write("Brindlewake.inf", "old\r\n");
    for (int i = 0; i < 5; ++i) {
        // The child inherits the layer's state and the current folder. SIGKILL cannot be caught,
        // so neither destructors nor the layer's own end-of-program work run, and the rewrite
        // stays half done.
        pid_t pid = ::fork();
        if (pid == 0) {
            file_open("Brindlewake.inf", FILE_OUTPUT, 1);
            file_print(1, "half of it");
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Checks that the child died by the signal; had it reached _exit, the round would not have
        // tested an interrupted rewrite.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(read("Brindlewake.inf"), "old\r\n");
    // Two names are the file itself and one temporary file. If every killed child left its own,
    // five rounds would give six names.
    EXPECT_LE(names().size(), 2u) << names().back();

    // Both numbers are open on the same name before either is closed, so their texts must be kept
    // apart. Whichever closes last decides the content: first "one", then "two".
    file_open("Brindlewake.inf", FILE_OUTPUT, 1);
    file_open("Brindlewake.inf", FILE_OUTPUT, 2);
    file_print(1, "one");
    file_print(2, "two");
    file_close(1);
    EXPECT_EQ(read("Brindlewake.inf"), "one\r\n");
    file_close(2);
    EXPECT_EQ(read("Brindlewake.inf"), "two\r\n");
    // With both closed, the temporary file that the killed children may have left must be gone as
    // well.
    EXPECT_EQ(names(), std::vector<std::string>{"Brindlewake.inf"});
}

TEST_F(Files, ProgramEndFinishesOpenOutputFiles) {
    file_open("Error.txt", FILE_OUTPUT, 9);
    file_print(9, "report");
    // In the test program the end arrives as an exception, so the test can go on and look at the
    // file. There is no file_close before it: the line must reach the disk through sys_end_program
    // itself.
    EXPECT_THROW(sys_end_program(0), rtl_program_end);
    EXPECT_EQ(read("Error.txt"), "report\r\n");
    // every number is free again
    file_open("Error.txt", FILE_INPUT, 9);
    EXPECT_EQ(file_input_text(9), "report");
}

}  // namespace
