#pragma once

#include <algorithm>
#include <vector>

// Puts a test's stand-in in the place of a service for as long as the stand-in lives, and gives the
// place back to what it replaced. Stand-ins of one service may end in any order: one that ends while a
// newer one is in place leaves the newer one there and hands down what it had replaced, so the last to
// end always restores what was there before the first. Hold it as the stand-in's last member, so the
// service is given back before the rest of the stand-in goes.
template <typename Service>
class StandIn {
public:
    using Current = Service* (*)();
    using Install = void (*)(Service*);

    StandIn(Service* standIn, Current current, Install install)
        : self(standIn), replaced(current()), current(current), install(install) {
        Alive().push_back(this);
        install(self);
    }
    ~StandIn() {
        std::vector<StandIn*>& alive = Alive();
        alive.erase(std::find(alive.begin(), alive.end(), this));
        for (StandIn* newer : alive) {
            if (newer->replaced == self) newer->replaced = replaced;
        }
        if (current() == self) install(replaced);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    static std::vector<StandIn*>& Alive() {
        static std::vector<StandIn*> alive;
        return alive;
    }

    Service* self;
    Service* replaced;
    Current current;
    Install install;
};
