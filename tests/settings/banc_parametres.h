// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What the settings window's tests share: small file helpers and a group 3 with three exercises.
#include "installation.h"
#include "platform/echelle.h"
#include "settings/parametres.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <memory>

namespace banc_parametres {

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
inline QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void ecrire(const QString& chemin, const QByteArray& octets)
{
    // Stops the whole test run if the file cannot be opened or is written short, so setup never
    // goes on with a half-written file.
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        qFatal("cannot write %s", qPrintable(chemin));
}

inline QStringList textes(const QListWidget* liste)
{
    QStringList t;
    for (int k = 0; k < liste->count(); ++k)
        t << liste->item(k)->text();
    return t;
}

inline void cliquer(QWidget* w)
{
    // Clicks with the left button at the centre of the widget's own rectangle.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace banc_parametres

// The group's own number is 3: its files are GROUPE03.PAR and ZUM_03.LST.
class BancParametres {
protected:
    void preparer(const QByteArray& chat)
    {
        // The old installation is dropped before TMPDIR is unset and the new one is built.
        inst.reset();
        qunsetenv("TMPDIR");
        inst = std::make_unique<InstallationTest>();
        detourner_dossier_temporaire(inst->tmp);
        inst->etat.chemin_groupes = inst->tmp.path() + "/_groupes/";
        QDir().mkpath(inst->etat.chemin_groupes);
        // Class number 3 must match the "03" in the two file names below.
        inst->etat.num_classe = 3;
        par = inst->etat.chemin_groupes + "GROUPE03.PAR";
        lst = inst->etat.chemin_bilan + "ZUM_03.LST";
        const QString d = inst->etat.chemin_exercices();
        // Only CHAT.ZUM takes the caller's text; CHIEN.ZUM and OURS.ZUM always get the same fixed
        // one-line titles.
        banc_parametres::ecrire(d + "CHAT.ZUM", chat);
        banc_parametres::ecrire(d + "CHIEN.ZUM", "Les chiens\r\n");
        banc_parametres::ecrire(d + "OURS.ZUM", "Les ours\r\n");
    }

    std::unique_ptr<parametres> ouvrir()
    {
        // Uses `inst`, so preparer must run first; gives null if the window is never exposed,
        // which callers check.
        auto f = std::make_unique<parametres>(inst->etat);
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            return nullptr;
        return f;
    }

    std::unique_ptr<InstallationTest> inst;
    QString par, lst;
};
