// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The help text of the exercise being played, shown on the pupil's request.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
struct EtatCommun;

class aide : public QDialog
{
    Q_OBJECT
public:
    aide(EtatCommun& etat, QWidget* parent = nullptr);
    // Lines separated by CR LF, as the file reader gathers them.
    void fixer_texte(const QString& texte);
    // The help alone, without the instruction.
    QString texte() const { return texte_aide; }
    // An instruction the exercise window could not show whole: shown above the help.
    void fixer_consigne(const QString& consigne);

    QPlainTextEdit* saisie_texte;
    QPushButton* Btn_Ok;

private:
    void montrer_textes();
    EtatCommun& etat;
    QString texte_aide;
    QString consigne;
};
