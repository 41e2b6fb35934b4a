/*
 * Builds the list of key sequences for an edit command and tests a key press against such a list.
 */
#include "widgets/edit_keys.h"

#include <QKeyEvent>

QList<QKeySequence> EditKeys(QKeySequence::StandardKey command)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    if (command == QKeySequence::Redo)
        for (const QKeySequence& key :
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
            if (!keys.contains(key))
                keys.append(key);
    return keys;
}

bool IsOneOf(const QKeyEvent& key, const QList<QKeySequence>& keys)
{
    // Listed sequences carry neither of these two flags, so leaving them on would make the
    // comparison fail.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return keys.contains(QKeySequence(QKeyCombination(modifiers, Qt::Key(key.key()))));
}
