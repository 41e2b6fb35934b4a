#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;

// The keys of the Edit menu's commands, wherever the document is edited.

// The platform's keys for `command`; for Redo, Ctrl+Shift+Z and Ctrl+Y on every platform besides,
// the two that authors coming from other programs press.
QList<QKeySequence> EditKeys(QKeySequence::StandardKey command);
// Whether `key` is one of `keys`, a keypad key as the same key elsewhere.
bool IsOneOf(const QKeyEvent& key, const QList<QKeySequence>& keys);
