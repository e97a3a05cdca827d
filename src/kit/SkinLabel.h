#pragma once

#include <QLabel>
#include <cstdint>

// A label that is transparent over its parent's drawing unless it is given a back colour.
class SkinLabel : public QLabel {
    Q_OBJECT

public:
    explicit SkinLabel(const QString& caption = QString(), QWidget* parent = nullptr);

    void SetForeColor(uint32_t bgr);
    void SetBackColor(uint32_t bgr);
    // A single black line around the label.
    void SetSingleBorder(bool border);
    // The label takes the size of its caption on every change of caption.
    void SetAutoSize(bool autoSize);
    // A label named after its caption is renamed with it, so screen readers speak the text shown; a name
    // given apart from the caption stays, and so does any name while the caption is blank.
    void SetCaption(const QString& caption);
    // Captions show as one line, line breaks as blanks, cut to at most that many pixels (0: as given).
    void SetOneLine(int maxWidth);
    // A caption too long for the label is shown in a smaller size of the label's present font, down to
    // minPixels, so that it stays whole; a caption that fits gets the present size back (0: never). The
    // size is fitted again whenever the label is resized.
    void SetShrinkToFit(int minPixels);

signals:
    void Click();
    void MouseMove(int button, int shift, float x, float y);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString Shown(const QString& caption) const;
    QString OneLine(const QString& caption) const;
    void FitFont(const QString& caption);
    bool Fits(const QFont& font, const QString& caption) const;
    void NameAfter(const QString& caption);

    bool autoSize = false;
    int oneLineWidth = 0;
    int shrinkMinimum = 0;
    QFont designFont;
    QString captionName;  // the accessible name last taken from the caption
};
