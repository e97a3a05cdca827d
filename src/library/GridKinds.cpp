/*
 * Supplies the wording with which the picture grid shows stars or beats, together with a callback
 * that makes the detail line for a chosen item. The callbacks keep a reference to the library they
 * were made from, so the library must outlive every grid that uses the result.
 */
#include "library/GridKinds.h"

#include "librarymodel/BeatLibrary.h"
#include "librarymodel/StarLibrary.h"

namespace {
QString BeatDuration(BeatLibrary& beats, int32_t index) {
    BeatInfo& beat = beats.BeatItems[index];
    // Loads the sound on first need. The reference taken above is read again afterwards, so
    // LoadBeatWave must fill the item in place and not regrow BeatItems. For example, 44100
    // samples at a rate of 22050 give "2.0 Sec".
    if (!beat.Loaded) beats.LoadBeatWave(index);
    // The empty sound of a failed load has no rate; it lasts nothing.
    const float seconds = beat.Wave->SampleRate > 0 ? static_cast<float>(beat.Wave->Length) /
                                                          static_cast<float>(beat.Wave->SampleRate)
                                                    : 0.0F;
    return QString::number(seconds, 'f', 1) + " Sec";
}
}  // namespace

PictureGridKind StarGridKind(const StarLibrary& stars) {
    return {
        .NameCaption = "Star Name",
        .DetailCaption = "By: ",
        .SelectedDetail =
            [&stars](int32_t index) {
                return "By: " + QString::fromStdString(stars.StarItems[index].CreatedBy);
            },
        .NoneSelectedName = "No star is selected, Please select one",
        .NoneSelectedDetail = "",
        .EmptyDetail = std::nullopt,
        .EmptyNote = "No star file found",
        .EmptyHeading = " No star file found to show here.",
        .FolderCaption = " Stars folder: ",
        .EmptyNeeds = " This needs star '.QvSta' file & 32x32 picture '.bmp' file as pair.",
    };
}

PictureGridKind BeatGridKind(BeatLibrary& beats) {
    return {
        .NameCaption = "Beat Name",
        .DetailCaption = "0.0 sec",
        .SelectedDetail = [&beats](int32_t index) { return BeatDuration(beats, index); },
        .NoneSelectedName = "[none]",
        .NoneSelectedDetail = " ",
        .EmptyDetail = " ",
        .EmptyNote = "No beat file found",
        .EmptyHeading = " No beat file found to show here.",
        .FolderCaption = " Beats folder: ",
        .EmptyNeeds = " This needs beat '.wav' file and 32x32 picture '.bmp' file as pair.",
    };
}
