// Allocations made to fail on demand, for the paths that must live through
// running out of memory. The test program's global operator new is replaced
// (failing_alloc.cpp); while nothing is set to fail it is plain malloc.
#pragma once

#include <cstddef>

namespace failing_alloc {

// While one lives, every allocation through operator new of at least `bytes`
// throws std::bad_alloc: on every thread, or with others_only on every
// thread but the one that made it.
class Failing {
public:
    explicit Failing(size_t bytes, bool others_only = false);
    ~Failing();
    Failing(const Failing&) = delete;
    Failing& operator=(const Failing&) = delete;
};

// Allocations refused so far.
size_t refused();

}  // namespace failing_alloc
