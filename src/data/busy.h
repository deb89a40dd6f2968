#pragma once

// Marks work that runs the event loop while it lasts (a database tool the
// program waits for) and must not be cut short by closing the program: a
// request to end waits until no scope is alive.
class BusyScope {
public:
    BusyScope() { ++count_; }
    ~BusyScope() { --count_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    static bool Any() { return count_ > 0; }

private:
    static inline int count_ = 0;
};
