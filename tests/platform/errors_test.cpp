// Run-time errors: where they are recorded, the game's handler, the layer's
// own message, and the end of the program.
#include "platform/internal.h"
#include "platform/testing.h"
#include "shell/types.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>

namespace {

struct Reported {
    int code;
};

int g_calls;
int g_timer_runs;

void report() {
    ++g_calls;
    throw Reported{error_code()};
}

void count_timer() { ++g_timer_runs; }

class Errors : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init();
        g_calls = g_timer_runs = 0;
    }
};

TEST_F(Errors, RecordTheCallersPosition) {
    error_set_handler(report);
    int line = 0;
    try {
        line = __LINE__ + 1;
        file_open("no such file.txt", FILE_INPUT, 1);
        FAIL() << "no error raised";
    } catch (const Reported& r) {
        EXPECT_EQ(r.code, 53);
    }
    EXPECT_EQ(error_code(), 53);
    EXPECT_EQ(error_line(), line);
    EXPECT_EQ(error_include_line(), line);
    EXPECT_EQ(error_include_file(), "tests/platform/errors_test.cpp");
    EXPECT_EQ(error_file(), "tests/platform/errors_test.cpp");
    EXPECT_NE(error_function().find("TestBody"), std::string::npos) << error_function();
}

// The game's bounds-checked tables report 9 at the statement that indexed.
TEST_F(Errors, TableIndexOutOfBoundsIsError9AtTheIndexingLine) {
    error_set_handler(report);
    Table<int, 0, 3> table;
    table(3) = 1;
    int line = __LINE__ + 1;
    EXPECT_THROW(table(4.0f) = 2, Reported);
    EXPECT_EQ(error_code(), 9);
    EXPECT_EQ(error_line(), line);
}

TEST_F(Errors, HandlerRunsOnceAndNoTimerAfterIt) {
    int t = timer_new();
    timer_set_handler(t, 0.1, count_timer);
    timer_control(t, TIMER_ON);
    timer_delay(0.35);
    EXPECT_EQ(g_timer_runs, 3);

    error_set_handler(report);
    EXPECT_TRUE(rtl::error_handler_installed());
    EXPECT_THROW(error_raise(9), Reported);
    EXPECT_EQ(g_calls, 1);
    EXPECT_TRUE(rtl::stop_timers());
    timer_delay(2);
    frame_limit(60);
    EXPECT_EQ(g_timer_runs, 3);
}

// An error inside the handler itself does not start a second report: the
// layer's own message takes it, and with no key to come the program ends.
TEST_F(Errors, ErrorInsideTheHandlerGoesToTheLayersMessage) {
    error_set_handler([] {
        ++g_calls;
        file_input_text(200);  // error 52 while reporting
    });
    try {
        error_raise(62);
        FAIL() << "the program did not end";
    } catch (const rtl_program_end& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(error_code(), 52);
}

TEST_F(Errors, WithoutAHandlerTheLayersMessageEndsTheProgram) {
    EXPECT_FALSE(rtl::error_handler_installed());
    int32_t shown = image_new(320, 64, 32);  // four text rows
    screen_select(shown);
    testing::internal::CaptureStderr();
    int status = -1;
    int line = __LINE__ + 2;
    try {
        file_input_int16(3);
    } catch (const rtl_program_end& e) {
        status = e.status;
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("Run-time error 52: Bad file name or number"), std::string::npos) << err;
    EXPECT_NE(err.find("errors_test.cpp line " + std::to_string(line)), std::string::npos) << err;
    // the same three lines stand at the foot of the shown screen
    const uint32_t* px = image_pixels(shown);
    auto lit = [&](int row) {
        int n = 0;
        for (int y = 16 * (row - 1); y < 16 * row; ++y)
            for (int x = 0; x < 320; ++x) n += (px[y * 320 + x] & 0xFFFFFF) != 0;
        return n;
    };
    EXPECT_EQ(lit(1), 0);
    for (int row = 2; row <= 4; ++row) EXPECT_GT(lit(row), 0) << "row " << row;
    image_free(shown);
}

TEST_F(Errors, TheUserMayContinuePastTheLayersMessage) {
    std::string script = testing::TempDir() + "bw2_error_keys.txt";
    std::ofstream(script) << "1 key 67 down\n1 key 88 down\n";  // C, then X
    rtl::input_load_script(script);
    testing::internal::CaptureStderr();
    file_open("missing.txt", FILE_INPUT, 1);  // C: the program goes on
    EXPECT_EQ(error_code(), 53);
    int status = -1;
    try {
        file_input_text(1);  // never opened: 52, and X ends the program
    } catch (const rtl_program_end& e) {
        status = e.status;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(error_code(), 52);
    EXPECT_EQ(status, 1);
    std::remove(script.c_str());
}

TEST_F(Errors, EndStatus) {
    struct Case {
        bool raise_first;
        int asked;
        int status;
    };
    for (Case c : {Case{false, -1, 0}, Case{true, -1, 1}, Case{true, 0, 0}, Case{false, 3, 3}}) {
        SetUp();
        if (c.raise_first) {
            error_set_handler([] {});  // a handler that lets the program go on
            error_raise(5);
        }
        int got = -99;
        try {
            sys_end_program(c.asked);
        } catch (const rtl_program_end& e) {
            got = e.status;
        }
        EXPECT_EQ(got, c.status) << "raised " << c.raise_first << ", asked " << c.asked;
    }
    try {
        sys_end_with_prompt(4);
    } catch (const rtl_program_end& e) {
        EXPECT_EQ(e.status, 4);
    }
}

TEST_F(Errors, PromptStandsOnTheLastLineOfTheShownScreen) {
    int32_t shown = image_new(320, 64, 32), other = image_new(32, 32, 32);
    screen_select(shown);
    image_set_dest(other);
    file_open("prompt_test.txt", FILE_OUTPUT, 1);
    file_print(1, "closed before the prompt");
    EXPECT_THROW(sys_end_with_prompt(0), rtl_program_end);
    EXPECT_TRUE(file_exists("prompt_test.txt"));
    file_delete("prompt_test.txt");
    const uint32_t* px = image_pixels(shown);
    auto lit_rows = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 320; ++x) n += (px[y * 320 + x] & 0xFFFFFF) != 0;
        return n;
    };
    EXPECT_EQ(lit_rows(0, 48), 0);
    EXPECT_GT(lit_rows(48, 64), 0);   // text row 4 of 4
    EXPECT_EQ(image_dest(), other);  // the game's destination is left alone
    image_free(shown);
    image_free(other);
}

TEST_F(Errors, DateAndTimeTexts) {
    // month first, 24-hour clock: the same as the C library's own forms
    auto local = [](const char* form) {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, form, &tm);
        return std::string(buf);
    };
    for (int attempt = 0;; ++attempt) {  // read again when a second boundary fell between
        std::string want_date = local("%m-%d-%Y"), want_time = local("%H:%M:%S");
        std::string date = sys_date_text(), time = sys_time_text();
        if ((time != want_time || date != want_date) && attempt < 3) continue;
        EXPECT_EQ(date, want_date);
        EXPECT_EQ(time, want_time);
        break;
    }
    EXPECT_TRUE(std::regex_match(sys_date_text(), std::regex(R"((0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])-\d{4})")))
        << sys_date_text();
    EXPECT_TRUE(std::regex_match(sys_time_text(), std::regex(R"(([01]\d|2[0-3]):[0-5]\d:[0-5]\d)")))
        << sys_time_text();
}

}  // namespace
