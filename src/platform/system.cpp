// Program end and the date and time texts.
#include "platform/internal.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// Prints on the last text row of the shown image, made the destination for the moment; without
// one, or with no room for a row, it returns silently.
void show_prompt(const char* text) {
    int32_t shown = screen_selected();
    rtl::Image* img = rtl::image_try(shown);
    if (!img) return;
    int rows = rtl::text_rows(img);
    if (rows < 1) return;
    int32_t dest = image_dest();
    image_set_dest(shown);
    screen_locate(rows, 1);
    // PRINT_STAY keeps the cursor on this row; a line end here would make the next character
    // scroll the image.
    screen_print(text, PRINT_STAY);
    if (rtl::image_try(dest)) image_set_dest(dest);
    rtl::display_offer(rtl::Offer::Now);
}

[[noreturn]] void end_program(int status) {
    rtl::close_all_files();
    // A negative status takes the code from the error state: -1 becomes 1 after an error and 0
    // without one, while 3 stays 3.
    throw rtl_program_end{status < 0 ? (error_code() != 0 ? 1 : 0) : status};
}

std::tm local_now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

void sys_end_program(int status) { end_program(status); }

void sys_end_with_prompt(int status) {
    rtl::close_all_files();
    rtl::timers_hold(true);  // nothing moves under the prompt
    show_prompt("Press any key to continue");
    rtl::wait_for_key();
    rtl::timers_hold(false);
    end_program(status);
}

std::string sys_date_text() {
    std::tm tm = local_now();
    char buf[48];
    // tm_mon counts from 0, tm_year from 1900.
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buf;
}

std::string sys_time_text() {
    std::tm tm = local_now();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}
