// Scatter: a fixed pseudo-random sequence, so that bubbles, stars and confetti land in the same
// places at every build.
#pragma once

namespace art {

class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed) {}

    // The next number in [0, limit).
    double next(double limit) {
        state_ = state_ * 1103515245u + 12345u;
        return ((state_ >> 8) & 0xffff) / 65536.0 * limit;
    }

private:
    unsigned state_;
};

}  // namespace art
