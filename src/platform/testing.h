// Seams of the layer for tests, tools and benchmarks run in-process.
#pragma once

#include "platform.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Sets the layer up on the calling thread as the logic thread: no window,
// virtual clock, silent audio (OpenAL's null backend or none), current folder
// unchanged unless home is given. Safe to call more than once; each call
// resets timers, the error state and the handler, queued input and the
// clock to 0. Images stay.
void rtl_test_init(const std::string& home = "");

// Values rand_next returns before it draws from the generator again.
void rand_test_feed(std::initializer_list<float> values);
void rand_test_feed(const std::vector<float>& values);
size_t rand_test_pending();
// The first n raw outputs of the layer's generator seeded (initstate, initseq)
// the reference way, to check it against the published values.
std::vector<uint32_t> rand_test_pcg32(uint64_t initstate, uint64_t initseq, size_t n);

// The window title as the game last set it (titles are noted from the first
// rtl_test_init on).
std::string screen_test_title();

// Direct pixel access (row-major ARGB); nullptr for a handle not live.
uint32_t* image_pixels(int32_t image);

// Queue input as the window would deliver it.
void input_test_mouse(int x, int y, int buttons);  // bit 0 left, bit 1 right
void input_test_key(int code, bool down);
void input_test_typed_line(const std::string& line);
void input_test_clear();

// Scripted input from a file in the form RTL_INPUT takes; its frame numbers
// count as rtl_test_frame_count does.
void input_test_script(const std::string& file);

// The virtual clock, in seconds since rtl_test_init, and a jump of it, as if
// that much time had passed at once.
double rtl_test_clock();
void rtl_test_advance_clock(double seconds);

// Frames that frame_limit has counted so far, and the frame count at which it
// ends the program with rtl_program_end, as RTL_FRAMES does (-1: never).
// rtl_test_init leaves the end as it is.
long rtl_test_frame_count();
void rtl_test_end_at_frame(long frame);
// Snapshots of the shown image at these frame counts, written into the folder
// as RTL_SNAPSHOT and RTL_SNAPSHOT_FRAMES have them; no frames: none.
void rtl_test_snapshots(const std::string& folder, std::vector<long> frames);

// Whether a TCP connection handle is open.
bool net_test_is_open(int32_t handle);

// Sounds: whether an audio device is open, and what a handle holds.
bool sound_test_device();
struct SoundTestInfo {
    bool live = false;         // a handle that sound_open gave
    int source_rate = 0;       // rate and channels of the file
    int channels = 0;
    long source_frames = 0;
    double length = 0;         // seconds
    double position = 0;       // seconds into the sound on the layer's clock
    bool looping = false;
    double volume = 0;
    int buffer_rate = 0;       // the OpenAL buffer (0 without a device)
    long buffer_frames = 0;
    enum AlState { AlNone, AlInitial, AlPlaying, AlPaused, AlStopped };
    AlState source_state = AlNone;  // the OpenAL source's own state
    bool source_looping = false;
    float source_gain = 0;
};
SoundTestInfo sound_test_info(int32_t sound);

// The name lookup of net_open_client, in place of getaddrinfo (nullptr puts
// getaddrinfo back). It runs on the layer's lookup thread.
struct addrinfo;
using LookupFunction = int (*)(const char* host, const char* port, const addrinfo* hints, addrinfo** result);
void net_test_lookup(LookupFunction lookup);

// Benchmarks of whole frames: hooks the layer calls when set (each may be
// nullptr). frame: on the logic thread at the end of every counted frame,
// after the frame was offered to the window and before RTL_FRAMES ends the
// run (it may throw rtl_program_end to end the run there). copied: on the
// logic thread after each copy of the shown image for the window, with the
// seconds it took. presented: on the window thread after each frame drawn
// into the window, with the seconds of its upload to the texture and of the
// whole drawing (upload included, buffer swap excluded).
struct RtlBenchHooks {
    void (*frame)(long frame) = nullptr;
    void (*copied)(double seconds) = nullptr;
    void (*presented)(double upload_seconds, double draw_seconds) = nullptr;
};
void rtl_test_set_bench_hooks(const RtlBenchHooks& hooks);
