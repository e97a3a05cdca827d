#pragma once

#include <string>

#include "StandIn.h"

// A fresh folder for one test, removed with everything in it when the test ends. While alive it is also
// the program folder and the temporary folder the platform reports, under the executable name
// "zubitest".
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path; }
    // Path of a file inside the folder.
    std::string File(const std::string& name) const { return path + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    static TestFolder* Installed();
    static void Install(TestFolder* folder);

    std::string path;
    StandIn<TestFolder> standIn{this, Installed, Install};
};
