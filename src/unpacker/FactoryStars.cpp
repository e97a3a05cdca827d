#include "unpacker/FactoryStars.h"

#include <initializer_list>

namespace {

constexpr int32_t FULL = 100;

// One step as written in the tables below; a rest is a step with OnPos 0.
struct Step {
    int32_t On = 1;
    int32_t Pitch = 0;
    int32_t Volume = FULL;
    int32_t Side = 0;
};
constexpr Step REST{0, 0, FULL, 0};

StarInfo Star(const char* name, std::initializer_list<Step> steps) {
    StarInfo star;
    star.Name = name;
    star.CreatedBy = FACTORY_AUTHOR;
    star.NumberOfSteps = static_cast<int32_t>(steps.size());
    star.Steps.assign(steps.size() + 1, StarStep{});
    int32_t s = 1;
    for (const Step& step : steps) {
        StarStep& target = star.Steps[s++];
        target.OnPos = step.On;
        target.PitchShift = step.Pitch;
        target.Volume = step.Volume;
        target.Side = step.Side;
    }
    return star;
}

// A note of a melody: on, at a pitch in semitones above middle C.
Step N(int32_t pitch, int32_t volume = FULL) { return Step{1, pitch, volume, 0}; }

}  // namespace

// A cell is a sixteenth note at the usual tempo, so four steps make one beat and sixteen one bar.
std::vector<StarInfo> MakeFactoryStars() {
    const Step hit{};
    return {
        Star("steady beat", {hit, REST, REST, REST, hit, REST, REST, REST}),
        Star("every step",
             {N(0, 100), N(0, 60), N(0, 80), N(0, 60), N(0, 100), N(0, 60), N(0, 80), N(0, 60)}),
        Star("off beat", {REST, REST, hit, REST, REST, REST, hit, REST}),
        Star("backbeat", {REST, REST, REST, REST, hit, REST, REST, REST}),
        Star("rock kick",
             {hit, REST, REST, REST, REST, REST, hit, REST, hit, REST, REST, REST, REST, REST, REST, REST}),
        // Long-short pairs: the first of each beat and the last sixteenth before the next.
        Star("shuffle", {N(0, 110), REST, REST, N(0, 60), N(0, 90), REST, REST, N(0, 60)}),
        Star("heartbeat", {N(0, 100), REST, N(0, 70), REST, REST, REST, REST, REST}),
        Star("accents", {N(0, 140), N(0, 50), N(0, 70), N(0, 50), N(0, 110), N(0, 50), N(0, 70), N(0, 50)}),
        // A bar of time, then a roll that tumbles down and grows louder.
        Star("drum fill", {hit, REST, REST, REST, hit, REST, REST, REST, N(9, 60), N(9, 70), N(7, 80),
                           N(7, 90), N(4, 100), N(4, 110), N(0, 120), N(0, 140)}),
        Star("going up", {N(0), REST, N(2), REST, N(4), REST, N(5), REST, N(7), REST, N(9), REST, N(11), REST,
                          N(12), REST}),
        Star("going down", {N(12), REST, N(11), REST, N(9), REST, N(7), REST, N(5), REST, N(4), REST, N(2),
                            REST, N(0), REST}),
        Star("arpeggio", {N(0), N(4), N(7), N(12), N(16, 80), N(12), N(7), N(4)}),
        // The call on the left, the answer on the right.
        Star("call and answer", {{1, 0, FULL, -10},
                                 REST,
                                 {1, 2, FULL, -10},
                                 REST,
                                 {1, 4, FULL, -10},
                                 REST,
                                 REST,
                                 REST,
                                 {1, 7, FULL, 10},
                                 REST,
                                 {1, 4, FULL, 10},
                                 REST,
                                 {1, 0, FULL, 10},
                                 REST,
                                 REST,
                                 REST}),
        // Each repeat softer and on the other side.
        Star("echo echo",
             {{1, 0, FULL, -10}, REST, {1, 0, 60, 10}, REST, {1, 0, 35, -10}, REST, {1, 0, 20, 10}, REST}),
        // A bass line under C, A minor, F and G, two beats each: for a tuned beat an octave down.
        Star("bass line",
             {N(-12),     REST, REST,   N(-12, 80), REST, REST,       N(-5, 90), REST, N(-15),     REST, REST,
              N(-15, 80), REST, REST,   N(-8, 90),  REST, N(-19),     REST,      REST, N(-19, 80), REST, REST,
              N(-12, 90), REST, N(-17), REST,       REST, N(-17, 80), REST,      REST, N(-10, 90), REST}),
        // A tune on the five notes of the pentatonic scale that fits the bass line.
        Star("happy tune", {N(4), REST, N(7), REST, N(9), REST, N(7), REST,  N(9), REST, N(7),
                            REST, N(4), REST, REST, REST, N(9), REST, N(12), REST, N(9), REST,
                            N(7), REST, N(7), REST, N(4), REST, N(2), REST,  REST, REST}),
    };
}
