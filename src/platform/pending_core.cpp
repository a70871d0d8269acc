// Placeholders so the layer links while its core part is being built.
// Each goes as soon as the real operation exists; this file is then deleted.
#include "platform/internal.h"
#include "platform/testing.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))
using namespace rtl;

PENDING void file_open(std::string_view name, FileMode mode, int number, rtl_loc) {}
PENDING void file_close(int number, rtl_loc) {}
PENDING std::string file_input_text(int number, rtl_loc) { return {}; }
PENDING double file_input_number(int number, rtl_loc) { return {}; }
PENDING int16_t file_input_int16(int number, rtl_loc) { return {}; }
PENDING int32_t file_input_int32(int number, rtl_loc) { return {}; }
PENDING void file_print(int number, std::string_view text, PrintEnd end, rtl_loc) {}
PENDING void file_seek(int number, int64_t position, rtl_loc) {}
// False for every number, so a loop that reads until end of file does not stop on this body.
PENDING bool file_eof(int number, rtl_loc) { return {}; }
PENDING bool file_exists(std::string_view name) { return {}; }
PENDING void file_delete(std::string_view name, rtl_loc) {}
PENDING int32_t net_open_client(std::string_view address, rtl_loc) { return {}; }
PENDING void net_send_bytes(int32_t handle, std::string_view text, rtl_loc) {}
PENDING std::string net_receive_text(int32_t handle, rtl_loc) { return {}; }
PENDING int timer_new() { return {}; }
PENDING void timer_set_handler(double timer, double seconds, timer_handler handler, rtl_loc) {}
PENDING void timer_control(double timer, TimerState state, rtl_loc) {}
PENDING double timer_seconds() { return {}; }
PENDING void timer_delay(double seconds) {}
PENDING void frame_limit(int passes_per_second) {}
PENDING float rand_next() { return {}; }
PENDING void rand_seed() {}
PENDING void rand_seed(uint64_t seed) {}
// Returns to the caller with nothing recorded and no handler run: after error_raise(5),
// error_code() on its own placeholder still gives 0.
PENDING void error_raise(int code, rtl_loc) {}
PENDING void error_set_handler(error_handler handler) {}
PENDING int error_code() { return {}; }
PENDING int error_line() { return {}; }
PENDING int error_include_line() { return {}; }
PENDING std::string error_include_file() { return {}; }
PENDING std::string error_function() { return {}; }
PENDING std::string error_file() { return {}; }
// A [[noreturn]] function must not come back, so an empty body would be undefined behaviour.
// abort() ends the process at once: no rtl_program_end is thrown, no destructors run and status is
// ignored.
PENDING [[noreturn]] void sys_end_program(int status) { std::abort(); }
PENDING [[noreturn]] void sys_end_with_prompt(int status) { std::abort(); }
PENDING std::string sys_date_text() { return {}; }
PENDING std::string sys_time_text() { return {}; }
PENDING double rtl::now() { return {}; }
PENDING void rtl::advance_virtual(double seconds) {}
PENDING void rtl::wait_serving(double seconds) {}
PENDING bool rtl::stop_timers() { return {}; }
PENDING void rtl::set_stop_timers() {}
PENDING bool rtl::error_handler_installed() { return {}; }
PENDING void rtl::close_all_files() {}
PENDING void rtl::net_close_all() {}
PENDING bool rtl::net_is_handle(int32_t handle) { return {}; }
PENDING void rtl::net_close(int32_t handle) {}
PENDING void rtl_test_init(const std::string& home) {}
PENDING void rand_test_feed(std::initializer_list<float> values) {}
PENDING void rand_test_feed(const std::vector<float>& values) {}
PENDING size_t rand_test_pending() { return {}; }
PENDING double rtl_test_clock() { return {}; }
