#pragma once

#include <QTest>
#include <memory>

#include "ScriptedDialogs.h"
#include "TestFolder.h"

// What most window tests start from: a fresh folder and dialogs that answer from the test's script.
// FinishScript puts both back before it checks the script, so a failed check leaves nothing behind for
// the next test; call it last in cleanup, once everything else is put back too.
class DialogFixture {
protected:
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;

    void StartScript() {
        folder = std::make_unique<TestFolder>();
        dialogs = std::make_unique<ScriptedDialogs>();
    }

    // Every scripted question was asked, and nothing else.
    void FinishScript() {
        const bool allAnswered = dialogs->AllAnswered();
        const int unexpected = dialogs->Unexpected();
        dialogs.reset();
        folder.reset();
        QVERIFY2(allAnswered, "a scripted question was never asked");
        QCOMPARE(unexpected, 0);
    }
};
