// Numbered files: the game's sequential text files, numbers 1 to 255.
//
// An input file is read whole at open (the game's files are small) and read
// field by field. An output file is written to a temporary file beside the
// target and renamed over it at close, so a rewritten file is replaced whole
// or not at all. The temporary file has one fixed name, so a program killed
// while writing leaves at most that one behind, and the next rewrite reuses
// it.
#include "platform/internal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

std::string host_path(std::string_view game_name) {
    std::string p(game_name);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

namespace {

constexpr int kFirstFile = 1, kLastFile = 255;
constexpr int kZoneWidth = 14;

struct NumberedFile {
    bool open = false;
    FileMode mode = FILE_INPUT;
    // input
    std::string data;
    size_t pos = 0;
    // output
    std::FILE* out = nullptr;
    std::string path, temp_path;
    long column = 0;  // characters written since the last line end
    bool failed = false;
};
std::array<NumberedFile, kLastFile + 1> g_files;

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

NumberedFile* get_open(int number, const rtl_loc& loc) {
    if (number < kFirstFile || number > kLastFile || !g_files[size_t(number)].open) {
        error_raise(52, loc);
        return nullptr;
    }
    return &g_files[size_t(number)];
}

NumberedFile* get_input(int number, const rtl_loc& loc) {
    NumberedFile* f = get_open(number, loc);
    if (f && f->mode != FILE_INPUT) {
        error_raise(54, loc);
        return nullptr;
    }
    return f;
}

NumberedFile* get_output(int number, const rtl_loc& loc) {
    NumberedFile* f = get_open(number, loc);
    if (f && f->mode != FILE_OUTPUT) {
        error_raise(54, loc);
        return nullptr;
    }
    return f;
}

// Opens the temporary file for a rewrite of `path` with mode `perm`: the
// fixed name, locked while it is written. When another writer holds it (a
// second number open on the same file, or another program) a name of its
// own is made instead.
int open_temp(const std::string& path, mode_t perm, std::string& temp) {
    temp = path + ".partial";
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, perm);
        if (fd < 0) break;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            break;
        }
        // The writer before may have renamed it into place between the open
        // and the lock: then it is the target, and the name is opened again.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(temp.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            if (::ftruncate(fd, 0) == 0 && ::fchmod(fd, perm) == 0) return fd;
            ::close(fd);
            break;
        }
        ::close(fd);
    }
    temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd >= 0) ::fchmod(fd, perm);  // mkstemp makes the file private
    return fd;
}

// Finishes an output file: the temporary file replaces the target. Returns
// false (and leaves the target untouched) when anything failed.
bool commit(NumberedFile& f) {
    bool ok = !f.failed;
    if (f.out && (std::fflush(f.out) != 0 || std::ferror(f.out) || ::fsync(fileno(f.out)) != 0)) ok = false;
    // Renamed or removed while still open, so while its lock still holds.
    if (ok && std::rename(f.temp_path.c_str(), f.path.c_str()) != 0) ok = false;
    if (!ok) std::remove(f.temp_path.c_str());
    if (f.out) std::fclose(f.out);  // flushed and synced above: nothing is left to fail
    f.out = nullptr;
    return ok;
}

// Closes a file; false when an output file could not be written.
bool close_file(NumberedFile& f) {
    bool ok = true;
    if (f.open && f.mode == FILE_OUTPUT) ok = commit(f);
    f = NumberedFile{};
    return ok;
}

// One field by the reading rules: leading blanks skipped; a quoted field runs
// to the closing quote (the rest of the field dropped); any other field ends
// at a comma, a line end or the end of the file, trailing blanks cut; the
// comma or one line end (CR, LF or CR LF) is consumed with the field.
bool read_field(NumberedFile& f, std::string& out, const rtl_loc& loc) {
    const std::string& d = f.data;
    const size_t n = d.size();
    size_t p = f.pos;
    while (p < n && (d[p] == ' ' || d[p] == '\t')) ++p;
    if (p >= n) {
        f.pos = n;
        error_raise(62, loc);
        return false;
    }
    auto is_end = [&](size_t i) { return d[i] == ',' || d[i] == '\r' || d[i] == '\n'; };
    if (d[p] == '"') {
        size_t close = d.find('"', p + 1);
        if (close == std::string::npos) {
            out = d.substr(p + 1);
            p = n;
        } else {
            out = d.substr(p + 1, close - p - 1);
            p = close + 1;
            while (p < n && !is_end(p)) ++p;
        }
    } else {
        size_t start = p;
        while (p < n && !is_end(p)) ++p;
        size_t end = p;
        while (end > start && (d[end - 1] == ' ' || d[end - 1] == '\t')) --end;
        out = d.substr(start, end - start);
    }
    if (p < n) {
        if (d[p] == '\r') {
            ++p;
            if (p < n && d[p] == '\n') ++p;
        } else {
            ++p;  // a comma or a LF
        }
    }
    f.pos = p;
    return true;
}

bool read_number(int number, double& value, const rtl_loc& loc) {
    NumberedFile* f = get_input(number, loc);
    std::string field;
    if (!f || !read_field(*f, field, loc)) return false;
    value = num_val(field);
    return true;
}

void write_text(NumberedFile& f, std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f.out) != text.size())
        f.failed = true;
    size_t nl = text.rfind('\n');
    f.column = nl == std::string_view::npos ? f.column + long(text.size()) : long(text.size() - nl - 1);
}

}  // namespace

void close_all_files() {
    for (NumberedFile& f : g_files)
        if (f.open) close_file(f);
    net_close_all();
}

}  // namespace rtl

using namespace rtl;

void file_open(std::string_view name, FileMode mode, int number, rtl_loc loc) {
    RTL_SERVICE();
    if (number < kFirstFile || number > kLastFile || name.empty()) {
        error_raise(52, loc);
        return;
    }
    NumberedFile& f = g_files[size_t(number)];
    if (f.open) {
        error_raise(55, loc);
        return;
    }
    std::string path = host_path(name);
    if (mode == FILE_INPUT) {
        if (!is_file(path)) {
            error_raise(53, loc);
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buf;
        buf << in.rdbuf();
        if (!in.good() && !in.eof()) {
            error_raise(75, loc);
            return;
        }
        f = NumberedFile{};
        f.data = std::move(buf).str();
        f.mode = FILE_INPUT;
        f.open = true;
        return;
    }
    if (mode != FILE_OUTPUT) {
        error_raise(5, loc);
        return;
    }
    // The mode of the file it replaces, or the one a plain create would give.
    struct stat st {};
    mode_t perm;
    if (::stat(path.c_str(), &st) == 0) {
        perm = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        perm = 0666 & ~mask;
    }
    std::string temp;
    int fd = open_temp(path, perm, temp);
    if (fd < 0) {
        error_raise(75, loc);
        return;
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        ::close(fd);
        std::remove(temp.c_str());
        error_raise(75, loc);
        return;
    }
    f = NumberedFile{};
    f.open = true;
    f.mode = FILE_OUTPUT;
    f.out = out;
    f.path = std::move(path);
    f.temp_path = std::move(temp);
}

void file_close(int number, rtl_loc loc) {
    RTL_SERVICE();
    if (number < 0) {
        if (net_is_handle(number)) net_close(number);
        return;
    }
    if (number < kFirstFile || number > kLastFile || !g_files[size_t(number)].open) return;
    if (!close_file(g_files[size_t(number)])) error_raise(75, loc);
}

std::string file_input_text(int number, rtl_loc loc) {
    RTL_SERVICE();
    NumberedFile* f = get_input(number, loc);
    std::string field;
    if (f) read_field(*f, field, loc);
    return field;
}

double file_input_number(int number, rtl_loc loc) {
    RTL_SERVICE();
    double v = 0;
    if (!read_number(number, v, loc)) return 0;
    if (!std::isfinite(v)) {  // a text such as 1E400: beyond what a number holds
        error_raise(6, loc);
        return 0;
    }
    return v;
}

int16_t file_input_int16(int number, rtl_loc loc) {
    RTL_SERVICE();
    double v = 0;
    if (!read_number(number, v, loc)) return 0;
    double r = std::nearbyint(v);  // ties to even
    if (!(r >= -32768.0 && r <= 32767.0)) {
        error_raise(6, loc);
        return 0;
    }
    return int16_t(r);
}

int32_t file_input_int32(int number, rtl_loc loc) {
    RTL_SERVICE();
    double v = 0;
    if (!read_number(number, v, loc)) return 0;
    double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        error_raise(6, loc);
        return 0;
    }
    return int32_t(r);
}

// Endings: PRINT_LINE_END a CR LF, PRINT_STAY one space, PRINT_ZONE one space
// and then spaces up to the next 14-column print zone.
void file_print(int number, std::string_view text, PrintEnd end, rtl_loc loc) {
    RTL_SERVICE();
    NumberedFile* f = get_output(number, loc);
    if (!f) return;
    write_text(*f, text);
    switch (end) {
        case PRINT_LINE_END: write_text(*f, "\r\n"); break;
        case PRINT_STAY: write_text(*f, " "); break;
        case PRINT_ZONE: {
            long pad = kZoneWidth - (f->column + 1) % kZoneWidth;
            if (pad == kZoneWidth) pad = 0;
            write_text(*f, std::string(size_t(1 + pad), ' '));
            break;
        }
    }
}

void file_seek(int number, int64_t position, rtl_loc loc) {
    RTL_SERVICE();
    NumberedFile* f = get_open(number, loc);
    if (!f) return;
    if (position < 1) {
        error_raise(5, loc);
        return;
    }
    if (f->mode == FILE_INPUT) {
        f->pos = size_t(std::min<int64_t>(position - 1, int64_t(f->data.size())));
        return;
    }
    if (std::fflush(f->out) != 0 || std::fseek(f->out, long(position - 1), SEEK_SET) != 0)
        f->failed = true;
    f->column = 0;
}

bool file_eof(int number, rtl_loc loc) {
    RTL_SERVICE();
    NumberedFile* f = get_open(number, loc);
    if (!f) return true;
    return f->mode != FILE_INPUT || f->pos >= f->data.size();
}

bool file_exists(std::string_view name) {
    RTL_SERVICE();
    return !name.empty() && is_file(host_path(name));
}

void file_delete(std::string_view name, rtl_loc loc) {
    RTL_SERVICE();
    std::string path = host_path(name);
    if (name.empty() || !is_file(path)) {
        error_raise(53, loc);
        return;
    }
    if (std::remove(path.c_str()) != 0) error_raise(75, loc);
}
