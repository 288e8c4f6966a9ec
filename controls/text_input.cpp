/*
 * Cleans text entered into line edits and memos against the database code page. clean() walks the
 * text once, keeping characters that fb::isWin1250 accepts and remembering only the first refused
 * one. GuardLineEdit and GuardPlainText hook the cleaning to the controls' change signals, rewrite
 * the text only when cleaning changed it, and rebuild the cursor position by cleaning the part
 * before the cursor. A refused character is reported through report(), which defers the message
 * until the current event is done.
 */
#include "controls/text_input.h"

#include "core/messages.h"
#include "platform/fb/text_codec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

namespace controls {
namespace {

constexpr int kRefusedCharacterMessage = 1045;

bool isControl(char16_t u)
{
    return u < 0x20 || u == 0x7F;
}

CleanedText clean(const QString& text, bool multiLine)
{
    CleanedText out;
    out.text.reserve(text.size());
    bool lastWasBreak = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // Tab and the Unicode line and paragraph separators count as breaks alongside CR and LF.
        const bool isBreak = u == u'\n' || u == u'\r' || u == u'\t' || u == 0x2029 || u == 0x2028;
        if (isBreak) {
            if (multiLine) {
                // CR LF and lone CR become the memo's line break.
                if (u == u'\r') {
                    // A CR followed by LF is dropped and the LF is kept, so CR LF and lone CR both
                    // end as one LF; tab and the Unicode separators are kept as they are.
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                        continue;
                    out.text += QLatin1Char('\n');
                } else {
                    out.text += QChar(u);
                }
            } else if (!lastWasBreak) {
                // In a single line a run of breaks gives one space: "a", CR, LF, tab, "b" becomes
                // "a b".
                out.text += QLatin1Char(' ');
            }
            lastWasBreak = true;
            continue;
        }
        lastWasBreak = false;
        // A dropped control character still ends a run of breaks, so single-line "a", LF, 0x01,
        // LF, "b" gives "a", two spaces, "b".
        if (isControl(u))
            continue;
        if (!fb::isWin1250(u)) {
            if (out.refused.isEmpty()) {
                // A refused character outside the basic plane is taken with its low surrogate so
                // the report names the whole character.
                const bool pair = QChar(u).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
                out.refused = text.mid(i, pair ? 2 : 1);
            }
            continue;
        }
        out.text += QChar(u);
    }
    return out;
}

// The message waits until the edit has its new text, so a modal box never
// runs inside the control's own key handling.
void report(QWidget* control, const QString& character)
{
    QPointer<QWidget> guard(control);
    // The timer is tied to control, so it never fires once control is gone; guard covers control
    // being destroyed while the modal message runs.
    QTimer::singleShot(0, control, [guard, character] {
        const QString shown = QStringLiteral("„%1“ (U+%2)")
                                  .arg(character)
                                  .arg(QString::number(character.toUcs4().value(0), 16).toUpper(), 4, QLatin1Char('0'));
        ErrorMessage(kRefusedCharacterMessage, mtWarning, shown);
        if (guard)
            guard->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace

CleanedText CleanSingleLine(const QString& text)
{
    return clean(text, false);
}

CleanedText CleanMultiLine(const QString& text)
{
    return clean(text, true);
}

bool CleanLineEditNow(QLineEdit* edit)
{
    const QString before = edit->text();
    const CleanedText c = CleanSingleLine(before);
    // Unchanged text leaves text and cursor untouched.
    if (c.text == before)
        return false;
    // The cursor stays where it was, less what went before it.
    const int cursor = edit->cursorPosition();
    // The prefix before the cursor is cleaned alone to find the new position: "a", 0x01, "b" with
    // the cursor at 2 gives prefix "a", so the cursor goes to 1.
    const int kept = int(CleanSingleLine(before.left(cursor)).text.size());
    edit->setText(c.text);
    edit->setCursorPosition(qMin(kept, int(c.text.size())));
    if (!c.refused.isEmpty())
        report(edit, c.refused);
    return true;
}

void GuardLineEdit(QLineEdit* edit)
{
    // textEdited fires only for user edits, so setText from code is never cleaned here.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { CleanLineEditNow(edit); });
}

void GuardPlainText(QPlainTextEdit* memo)
{
    // textChanged also fires for setPlainText, so read-only memos are skipped and the rewrite
    // below blocks the signals.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        if (memo->isReadOnly())
            return;
        const QString before = memo->toPlainText();
        const CleanedText c = CleanMultiLine(before);
        if (c.text == before)
            return;
        const int cursor = memo->textCursor().position();
        const int kept = int(CleanMultiLine(before.left(cursor)).text.size());
        // The blocker stops setPlainText from re-entering this handler and keeps other receivers
        // from seeing textChanged for the rewrite.
        const QSignalBlocker block(memo);
        memo->setPlainText(c.text);
        QTextCursor tc = memo->textCursor();
        tc.setPosition(qMin(kept, int(c.text.size())));
        memo->setTextCursor(tc);
        if (!c.refused.isEmpty())
            report(memo, c.refused);
    });
}

} // namespace controls
