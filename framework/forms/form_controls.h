#pragma once

// What is done to all the data controls of an entry form at once: checked
// before a save, made read-only for viewing.

#include <QList>

class QWidget;

// True when a data-entry control of the form that can take the focus reports
// an invalid value; the walk follows the form's creation order and stops at
// the first control that fails (it has shown its message and taken the focus).
// Asked: the data controls whose kind takes part in the form's check (date
// edits, lookup combo boxes, currency edits, validated edits).
bool HasError(QWidget* form);
// The same walk over the given controls, in the given order.
bool HasError(const QList<QWidget*>& controls);

// Makes an entry form read-only: each data control as its kind is viewed
// (read-only, a check box disabled, a time field left alone), plain memos
// disabled, the "..." buttons hidden, every TKvoBtn disabled but the three
// closing buttons, and "&Nezapíš" hidden.
void CompSetReadOnly(QWidget* form);
