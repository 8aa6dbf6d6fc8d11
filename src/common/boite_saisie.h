// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The small input box: a prompt, an entry, Cancel and OK. Its answer is handed back in
// texte_retour: the trimmed entry after OK, an empty text after Cancel.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
struct EtatCommun;

class boite_saisie : public QDialog
{
    Q_OBJECT
public:
    boite_saisie(EtatCommun& etat, QWidget* parent = nullptr);
    // longueur_max 0: no limit; masque: typed characters shown as '*'.
    void preparer(const QString& invite, int longueur_max, bool masque);

    // When set, an answer it refuses is told with `refus` before the box closes.
    std::function<bool(const QString&)> verifier;
    QString refus;

    void accept() override;
    void reject() override;

    QLabel* Etiqu_comment;
    QLineEdit* saisie_texte;
    QPushButton* btn_annuler;
    QPushButton* Btn_Ok;

private:
    EtatCommun& etat;
};

// Shows the box modally and returns texte_retour.
QString demander_saisie(EtatCommun& etat, QWidget* parent, const QString& invite, int longueur_max, bool masque);
