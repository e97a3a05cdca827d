#include "kit/SkinLabel.h"

#include <QMouseEvent>

#include "kit/UiUnits.h"

SkinLabel::SkinLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setMouseTracking(true);
    setAutoFillBackground(false);
    NameAfter(caption);
}

void SkinLabel::NameAfter(const QString& caption) {
    if (caption.trimmed().isEmpty() || accessibleName() != captionName) return;
    captionName = caption.trimmed();
    setAccessibleName(captionName);
}

void SkinLabel::SetForeColor(uint32_t bgr) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ui::ColorFromBgr(bgr));
    setPalette(colours);
}

void SkinLabel::SetBackColor(uint32_t bgr) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::ColorFromBgr(bgr));
    setPalette(colours);
    setAutoFillBackground(true);
}

void SkinLabel::SetSingleBorder(bool border) {
    setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
}

void SkinLabel::SetAutoSize(bool on) {
    autoSize = on;
    if (autoSize) adjustSize();
}

void SkinLabel::SetCaption(const QString& caption) {
    NameAfter(caption);
    setText(Shown(caption));
    if (autoSize) adjustSize();
}

void SkinLabel::SetOneLine(int maxWidth) {
    oneLineWidth = maxWidth;
    setWordWrap(false);
    SetCaption(text());
}

QString SkinLabel::Shown(const QString& caption) const {
    if (oneLineWidth <= 0) return caption;
    // No label is wide enough for more characters than pixels; measuring a huge text would only be slow.
    QString line = caption.left(oneLineWidth);
    for (QChar& c : line) {
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    }
    return fontMetrics().elidedText(line, Qt::ElideRight, oneLineWidth);
}

void SkinLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) emit Click();
}

void SkinLabel::mouseMoveEvent(QMouseEvent* event) {
    const ui::MouseArgs args = ui::MouseArgsOf(*event);
    emit MouseMove(args.Button, args.Shift, args.X, args.Y);
}
