#include "uninstaller/UninstMod.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/FilePlace.h"
#include "platform/PathEntries.h"
#include "platform/Process.h"
#include "platform/ProgramFile.h"
#include "platform/RunTimeError.h"
#include "platform/System.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"
#include "uninstaller/CommandWords.h"
#include "uninstaller/FeedBackFrm.h"
#include "uninstaller/FolderRemoval.h"
#include "uninstaller/ProductTable.h"

std::string ProductName;
int32_t ProductIndex = FALLBACK_ROW;
std::string ProductExe;
std::string FeedbackPage;
std::string CommandLine;
std::vector<std::string> CommandArguments;
std::optional<int> UninstExitCode;

namespace fs = std::filesystem;

namespace {

// The uninstall entry starts us with the setup uninstaller's command; anything else is a user
// double-clicking the program.
const char* const SETUP_UNINSTALLER = "St6unst.exe";
// The maker's real support address is not known to this build: a reserved example address stands in.
const char* const SUPPORT_MAIL = "support@example.com";
constexpr int WAIT_STEP_MS = 500;
// The composer's library and the folders in it whose files go with it.
const char* const LIBRARY = "zubi";
const std::vector<std::string> LIBRARY_FOLDERS{"beats", "stars", "songs"};

QPointer<FeedBackFrm> feedBack;

bool ContainsNoCase(const std::string& text, const std::string& part) {
    return LCase(text).find(LCase(part)) != std::string::npos;
}

void Say(const std::string& text) { services::MsgBox(text, services::MsgButtons::Ok, UninstallTitle()); }

void ShowFailure(const std::exception& error) {
    Say("Part of the uninstall routine failed.\r\n" + DescribeError(error));
}

void ExplainDoubleClick() {
    if (!ProductExe.empty()) {
        Say("This is uninstall program for the use of control panel's 'Add/Remove program'");
        return;
    }
    Say("This was the uninstall program used by control panel's 'Add/Remove program'\n\nIf you have already "
        "uninstalled " +
        ProductName + " from this directory\nYou may delete this file and this directory");
}

bool Confirmed() {
    // Yes deletes the child's songs for good, so Enter must not be the key that says it.
    return services::Dialogs().MsgBox("Do you wish to Uninstall " + ProductName + "?",
                                      services::MsgButtons::YesNoCancel, services::MsgIcon::Stop,
                                      UninstallTitle(),
                                      services::MsgDefault::Button2) == services::ANSWER_YES;
}

[[noreturn]] void CannotStart(const std::string& program, int error) {
    throw RunTimeError(RunTimeError::FILE_NOT_FOUND,
                       "Could not start " + program + ": " + std::strerror(error));
}

// A start that fails after the data is gone would leave the product half removed: look first, once,
// and start the very file found.
std::string FindSetupUninstaller(const std::vector<std::string>& words) {
    const std::string program = words.empty() ? std::string() : words.front();
    int error = 0;
    std::string file = platform::FindProgram(program, error);
    if (file.empty()) CannotStart(program, error);
    return file;
}

// The product's settings file in the folder, when the product has one.
std::optional<fs::path> SettingsFile(const fs::path& folder) {
    if (ProductExe.empty()) return std::nullopt;
    return folder / (ProductExe + ".ini");
}

// The library folders in the folder, in any letter case; only the composer has them.
std::vector<fs::path> Libraries(const fs::path& folder) {
    if (ProductIndex != COMPOSER_ROW) return {};
    return EntriesNamedNoCase(folder, LIBRARY);
}

// A place DeleteProductData removes: its real path, for the message, and the place itself.
struct DataPlace {
    fs::path Path;
    platform::FilePlace Place;
};

// Everything DeleteProductData removes lies in these places.
std::vector<DataPlace> ProductDataPlaces() {
    std::error_code error;
    fs::path folder = fs::canonical(platform::ProgramFolder(), error);
    if (error) folder = platform::ProgramFolder();
    std::vector<fs::path> paths = Libraries(folder);
    if (const std::optional<fs::path> settings = SettingsFile(folder)) paths.push_back(*settings);
    std::vector<DataPlace> places;
    for (const fs::path& path : paths) {
        if (const std::optional<platform::FilePlace> place = platform::FilePlace::At(path))
            places.push_back({path, *place});
    }
    return places;
}

std::string StartFileName(const platform::StartFile& file) {
    switch (file.Is) {
        case platform::StartFile::Role::Interpreter:
            return "its interpreter " + file.Path;
        case platform::StartFile::Role::Loader:
            return "its program loader " + file.Path;
        case platform::StartFile::Role::Program:
            break;
    }
    return "it";
}

// The place of the product's data that the path passes through, or nothing.
std::optional<fs::path> DataPlaceOnTheWay(const std::string& path, const std::vector<DataPlace>& places) {
    for (const fs::path& entry : platform::PathEntries(path)) {
        for (const DataPlace& place : places) {
            if (place.Place.Holds(entry)) return place.Path;
        }
    }
    return std::nullopt;
}

// A program, interpreter or loader reached through the product's data (a link into it counts, so does a
// link inside it that points elsewhere, and so does a bind mount of it or of a folder above it) would be
// gone by the time it is started.
void RefuseSetupInProductData(const std::string& file) {
    const std::vector<DataPlace> places = ProductDataPlaces();
    for (const platform::StartFile& start : platform::ProgramStartFiles(file)) {
        if (const std::optional<fs::path> place = DataPlaceOnTheWay(start.Path, places)) {
            throw RunTimeError(RunTimeError::FILE_NOT_FOUND,
                               "Could not start " + file + ": " + StartFileName(start) +
                                   " would be gone after the uninstall deletes " + place->string());
        }
    }
}

// The words go to the program as they came: re-reading them as one line would cut paths with blanks
// or quotes into other programs and arguments. A program that reports a failure has not finished the
// uninstall, so that is said rather than hidden behind the completion message, and so is an end that
// could not be learnt.
void StartAndWait(const std::string& file, const std::vector<std::string>& words) {
    platform::ChildProcess process;
    if (!process.Start(file, {words.begin() + 1, words.end()})) CannotStart(file, process.StartError());
    platform::WaitResult waited = platform::WaitResult::TimedOut;
    while (waited == platform::WaitResult::TimedOut) waited = process.Wait(WAIT_STEP_MS);
    if (waited == platform::WaitResult::Failed) {
        throw std::runtime_error("Could not learn how " + file +
                                 " ended: " + std::strerror(process.WaitError()));
    }
    const platform::ExitStatus status = process.Status();
    if (status.Signal != 0) {
        throw std::runtime_error(file + " was ended by signal " + std::to_string(status.Signal) + " (" +
                                 strsignal(status.Signal) + ")");
    }
    if (status.Code != 0) {
        throw std::runtime_error(file + " ended with exit status " + std::to_string(status.Code));
    }
}

std::string MailText(const std::string& text) {
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

}  // namespace

bool UninstMain(const std::vector<std::string>& arguments) {
    try {
        CommandArguments = arguments;
        CommandLine = JoinArguments(arguments);
        FindInstalledProduct();
        if (!ContainsNoCase(CommandLine, SETUP_UNINSTALLER)) {
            ExplainDoubleClick();
            UninstExitCode = UNINSTALL_NOT_DONE;
            return false;
        }
        if (!Confirmed()) {
            UninstExitCode = UNINSTALL_NOT_DONE;
            return false;
        }
        FeedBackFrm& window = FeedBack();
        window.setWindowTitle(QString::fromStdString("Uninstalling " + ProductName));
        window.show();
        window.repaint();
        return true;
    } catch (const std::exception& error) {
        ShowFailure(error);
        UninstExitCode = UNINSTALL_FAILED;
        return false;
    }
}

void FindInstalledProduct() {
    const ProductRow& row = ProductInFolder(platform::ProgramFolder(), ProductTable());
    ProductIndex = row.Index;
    ProductName = row.Name;
    ProductExe = row.Exe;
    FeedbackPage = row.Page;
}

void ContinueUninstall() {
    std::string setup;
    try {
        setup = FindSetupUninstaller(CommandArguments);
        RefuseSetupInProductData(setup);
    } catch (const std::exception& error) {
        ShowFailure(error);
        EndProgram(UNINSTALL_FAILED);
        return;
    }
    DeleteProductData();
    RunSetupUninstaller(setup);
}

void DeleteProductData() {
    const fs::path folder = platform::ProgramFolder();
    if (const std::optional<fs::path> settings = SettingsFile(folder)) DeleteOneFile(*settings);
    for (const fs::path& library : Libraries(folder)) DeleteFolderAndSubFolders(library, LIBRARY_FOLDERS);
}

void RunSetupUninstaller(const std::string& program) {
    try {
        StartAndWait(program, CommandArguments);
        platform::Sleep(WAIT_STEP_MS);
        Say(ProductName + " UnInstall Completed");
    } catch (const std::exception& error) {
        ShowFailure(error);
        EndProgram(UNINSTALL_FAILED);
        return;
    }
    EndProgram(UNINSTALL_COMPLETED);
}

void CancelUninstall() {
    Say(ProductName + " UnInstall Canceled");
    EndProgram(UNINSTALL_NOT_DONE);
}

void EndProgram(int code) {
    UninstExitCode = code;
    if (feedBack != nullptr) {
        feedBack->hide();
        feedBack->deleteLater();
        feedBack = nullptr;
    }
    QCoreApplication::exit(code);
}

FeedBackFrm& FeedBack() {
    if (feedBack == nullptr) feedBack = new FeedBackFrm;
    return *feedBack;
}

bool FeedBackLoaded() { return feedBack != nullptr; }

services::MsgTitle UninstallTitle() { return {services::NamingTitle::Uninstall, ProductName}; }

std::string FeedbackMailLink() {
    return std::string("mailto:") + SUPPORT_MAIL +
           "?subject=" + MailText(ProductName + " uninstall comments") + "&body=" +
           MailText("Type here the reason for not using " + ProductName +
                    " and let us know what should be done to improve this software.");
}

void ResetUninstaller() {
    delete feedBack.data();
    feedBack = nullptr;
    ProductName.clear();
    ProductIndex = FALLBACK_ROW;
    ProductExe.clear();
    FeedbackPage.clear();
    CommandLine.clear();
    CommandArguments.clear();
    UninstExitCode.reset();
}
