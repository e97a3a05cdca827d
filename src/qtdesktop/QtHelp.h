#pragma once

#include <QTextBrowser>
#include <functional>
#include <string>

#include "services/Help.h"

namespace services {

// The help window: one page per topic, "<context number>.html" in the help folder. Links between
// topics stay in the window; any other link goes to the opener it was given.
class QtHelp : public QTextBrowser, public HelpService {
    Q_OBJECT

public:
    explicit QtHelp(std::function<void(const std::string&)> openOutside);

    void ShowTopic(const std::string& helpFolder, int32_t contextId) override;

private:
    void FollowLink(const QUrl& link);
    void BelongTo(QWidget* modal);

    std::function<void(const std::string&)> openOutside;
};

}  // namespace services
