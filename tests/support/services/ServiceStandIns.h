#pragma once

#include "StandIn.h"
#include "services/Dialogs.h"
#include "services/DirectSound.h"
#include "services/SoundCapture.h"

// A test's sound system, capture system or dialogs in place for as long as the stand-in lives.
class SoundSystemStandIn : public StandIn<services::SoundSystem> {
public:
    explicit SoundSystemStandIn(services::SoundSystem* system)
        : StandIn(
              system, [] { return &services::Sounds(); }, services::SetSoundSystem) {}
};

class CaptureSystemStandIn : public StandIn<services::CaptureSystem> {
public:
    explicit CaptureSystemStandIn(services::CaptureSystem* system)
        : StandIn(
              system, [] { return &services::Captures(); }, services::SetCaptureSystem) {}
};

class DialogsStandIn : public StandIn<services::DialogService> {
public:
    explicit DialogsStandIn(services::DialogService* dialogs)
        : StandIn(
              dialogs, [] { return &services::Dialogs(); }, services::SetDialogs) {}
};
