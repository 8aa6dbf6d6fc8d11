// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "saisies_editeur.h"

#include "platform/cp1252.h"
#include "typographie.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QValidator::State ValidateurEditeur::validate(QString& texte, int& position) const
{
    for (QChar& c : texte) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar(0x2029))
            c = QLatin1Char(' ');
        // Typed or pasted, the same equivalents as in a file read.
        else if (const QChar e = typographie::equivalent(c); !e.isNull())
            c = e;
    }
    return Validateur1252::validate(texte, position);
}

ZoneAide::ZoneAide(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &ZoneAide::filtrer);
}

void ZoneAide::filtrer(int position, int, int ajoutes)
{
    if (filtrage || ajoutes <= 0)
        return;
    filtrage = true;
    QTextCursor c(document());
    // Walks the added characters from the end, so that removing one leaves the others in place.
    for (int i = position + ajoutes - 1; i >= position; --i) {
        const QChar car = document()->characterAt(i);
        if (const QChar e = typographie::equivalent(car); !e.isNull()) {
            c.setPosition(i);
            c.setPosition(i + 1, QTextCursor::KeepAnchor);
            c.insertText(QString(e));
            continue;
        }
        // Line and paragraph breaks are the document's own; a tab would be kept by no file reader.
        if (car == QChar::ParagraphSeparator || car == QChar::LineSeparator || car == QChar(0)
            || (car != QLatin1Char('\t') && cp1252::representable(car)
                && car.category() != QChar::Other_Control))
            continue;
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    filtrage = false;
}
