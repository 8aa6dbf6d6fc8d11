// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The editor's text boxes keep only what an exercise file can hold.
#include "platform/controles.h"

#include <QPlainTextEdit>

// One-line boxes: Windows-1252 only, and a pasted line break becomes a space rather than
// gluing two words together.
class ValidateurEditeur : public Validateur1252 {
public:
    using Validateur1252::Validateur1252;
    State validate(QString& texte, int& position) const override;
};

// The help box: its lines may break, but characters Windows-1252 lacks are left out of any
// typed or pasted text.
class ZoneAide : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ZoneAide(QWidget* parent = nullptr);

private:
    void filtrer(int position, int retires, int ajoutes);
    bool filtrage = false;
};
