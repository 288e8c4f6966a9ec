#pragma once

#include <QToolButton>

class QLineEdit;

namespace controls {

// The small "..." button at the right edge of an edit, 16 pixels wide, with a
// hand cursor. It takes no focus itself: a click gives it to the edit it sits
// in. The edit's text area ends before it while it shows.
class EmbeddedButton : public QToolButton {
    Q_OBJECT
public:
    explicit EmbeddedButton(QLineEdit* edit);

    static constexpr int kWidth = 16;

    // Shows or hides the button and narrows the text area to match.
    void setShown(bool shown);
    // Follows the edit's size; the edit calls it from its resize event.
    void place();

private:
    QLineEdit* m_edit;
};

} // namespace controls
