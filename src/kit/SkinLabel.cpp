/*
 * Shows a caption that can shrink its font, be cut to one line and carry its accessible name
 * along. SetCaption is the central path: it updates the name, fits the font, sets the text as
 * shown and then adjusts the size. The font must be fitted before the text is cut, because the cut
 * is measured with the label's current font. SetOneLine and SetShrinkToFit store their limit and
 * send the present text down the same path, while a resize fits the font alone.
 */
#include "kit/SkinLabel.h"

#include <QMouseEvent>

#include "kit/UiUnits.h"

SkinLabel::SkinLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setMouseTracking(true);
    setAutoFillBackground(false);
    NameAfter(caption);
}

void SkinLabel::NameAfter(const QString& caption) {
    // Both names start empty, so the first caption that is not blank is taken. A name set from
    // elsewhere differs from captionName and is left alone.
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
    // The constructor turns this off, and the Window colour would not be painted without it.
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
    FitFont(caption);
    setText(Shown(caption));
    if (autoSize) adjustSize();
}

void SkinLabel::SetOneLine(int maxWidth) {
    oneLineWidth = maxWidth;
    setWordWrap(false);
    SetCaption(text());
}

void SkinLabel::SetShrinkToFit(int minPixels) {
    shrinkMinimum = minPixels;
    // Later fits start from this copy, so a shrunken caption can grow back; a font set after this
    // call is replaced at the next fit.
    designFont = font();
    SetCaption(text());
}

void SkinLabel::FitFont(const QString& caption) {
    if (shrinkMinimum <= 0) return;
    QFont fitted = designFont;
    // From 13 pixels with a minimum of 9, the sizes 13 to 10 are measured and 9 is taken
    // unmeasured. The font must be sized in pixels: one sized in points reports -1 here and stays
    // as it is.
    for (int size = fitted.pixelSize(); size > shrinkMinimum && !Fits(fitted, caption); --size) {
        fitted.setPixelSize(size - 1);
    }
    setFont(fitted);
}

bool SkinLabel::Fits(const QFont& font, const QString& caption) const {
    const QFontMetrics metrics(font);
    if (oneLineWidth > 0) {
        const QString line = OneLine(caption);
        // The line fits when eliding it to the width changes nothing.
        return metrics.elidedText(line, Qt::ElideRight, oneLineWidth) == line;
    }
    const QRect frame = contentsRect();
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = metrics.boundingRect(frame, flags, caption);
    return needed.width() <= frame.width() && needed.height() <= frame.height();
}

QString SkinLabel::OneLine(const QString& caption) const {
    // No label is wide enough for more characters than pixels; measuring a huge text would only be slow.
    QString line = caption.left(oneLineWidth);
    for (QChar& c : line) {
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    }
    return line;
}

QString SkinLabel::Shown(const QString& caption) const {
    if (oneLineWidth <= 0) return caption;
    return fontMetrics().elidedText(OneLine(caption), Qt::ElideRight, oneLineWidth);
}

void SkinLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    FitFont(text());
}

void SkinLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the label and released outside is no click.
    if (rect().contains(event->position().toPoint())) emit Click();
}

void SkinLabel::mouseMoveEvent(QMouseEvent* event) {
    const ui::MouseArgs args = ui::MouseArgsOf(*event);
    emit MouseMove(args.Button, args.Shift, args.X, args.Y);
}
