/*
 * Looks pictures up by name in one catalogue joined from the entry lists of the art modules. The
 * catalogue is built on the first call and never changes afterwards, so the entry pointers that
 * FindEntry hands out stay valid. ArtImage draws a picture through its entry's Build function and
 * keeps it in a cache, while the other functions read the catalogue without drawing anything.
 */
#include "art/Artwork.h"

#include <QHash>
#include <stdexcept>
#include <string>

#include "art/ButtonArt.h"
#include "art/DecorationArt.h"
#include "art/FrameArt.h"
#include "art/GridArt.h"
#include "art/RecorderArt.h"
#include "art/RecordingEditorArt.h"
#include "art/StepArt.h"

namespace {

const art::ArtEntries& Catalog() {
    static const art::ArtEntries catalog = [] {
        art::ArtEntries all;
        for (art::ArtEntries part : {art::FrameArtEntries(), art::ButtonArtEntries(), art::GridArtEntries(),
                                     art::DecorationArtEntries(), art::RecordingEditorArtEntries(),
                                     art::RecorderArtEntries(), art::StepArtEntries()}) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }();
    return catalog;
}

// Names must match exactly, letter case included; if two entries shared a name, the first in
// catalogue order would win.
const art::ArtEntry* FindEntry(const QString& name) {
    for (const art::ArtEntry& entry : Catalog()) {
        if (entry.Name == name) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

QImage ArtImage(const QString& controlName, int index) {
    const art::ArtEntry* entry = FindEntry(controlName);
    // Checked before the cache is touched, so an unknown name leaves no empty family behind in it.
    if (entry == nullptr || index < 0 || index >= entry->Count) {
        throw std::out_of_range("No picture named " + controlName.toStdString() + " (" +
                                std::to_string(index) + ")");
    }
    static QHash<QString, QList<QImage>> cache;
    // This reference points into the hash, and an insertion may move its contents. A Build
    // function must therefore not call ArtImage for another name.
    QList<QImage>& pictures = cache[controlName];
    if (pictures.isEmpty()) {
        pictures.resize(entry->Count);
    }
    // A null image marks a picture not drawn yet, so only the index asked for is built.
    if (pictures[index].isNull()) {
        pictures[index] = entry->Build(index);
    }
    return pictures[index];
}

int ArtCount(const QString& controlName) {
    const art::ArtEntry* entry = FindEntry(controlName);
    return entry == nullptr ? 0 : entry->Count;
}

QPoint ArtHotSpot(const QString& pointerName) {
    const art::ArtEntry* entry = FindEntry(pointerName);
    return entry == nullptr ? QPoint() : entry->HotSpot;
}

QList<ArtName> ArtNames() {
    QList<ArtName> names;
    for (const art::ArtEntry& entry : Catalog()) {
        names.append({entry.Name, entry.Count});
    }
    return names;
}
