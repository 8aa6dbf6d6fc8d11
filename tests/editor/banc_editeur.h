// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The bench of the editor window's tests: an installation, the editor opened on a request,
// an answerer for its message boxes and small helpers.
#include "editor/editeur.h"
#include "installation.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

// Always the same chance: the first free name of the folder (BABA.ZUM in an empty one).
inline Hasard zero()
{
    return []() { return 0.0; };
}

// Answers every message box shown while `action` runs with `reponse`, and keeps their texts.
inline QStringList boites_pendant(
    const std::function<void()>& action, QMessageBox::StandardButton reponse = QMessageBox::No)
{
    QStringList textes;
    QTimer veille;
    veille.setInterval(10);
    QObject::connect(&veille, &QTimer::timeout, [&]() {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite || !boite->isVisible())
            return;
        textes << boite->text();
        if (QAbstractButton* b = boite->button(reponse))
            b->click();
        else
            boite->button(QMessageBox::Ok) ? boite->button(QMessageBox::Ok)->click() : boite->reject();
    });
    veille.start();
    action();
    veille.stop();
    return textes;
}

// Opens a menu of the bar with the mouse and clicks one of its items.
inline void choisir(Editeur& e, QMenu* menu, QAction* item)
{
    QTest::mouseClick(
        e.barre_menus, Qt::LeftButton, {}, e.barre_menus->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

inline void taper(QWidget* boite, const QString& texte)
{
    boite->setFocus();
    QTest::keyClicks(boite, texte);
}

inline QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Banc : InstallationTest {
    // An exercise in the exercise folder; returns its full path.
    QString exercice(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = etat.chemin_exercices() + nom;
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
            qFatal("cannot write the exercise");
        return chemin;
    }
    std::unique_ptr<Editeur> ouvrir(const QString& demande)
    {
        etat.texte_retour = demande;
        auto e = std::make_unique<Editeur>(etat, zero());
        e->show();
        if (!QTest::qWaitForWindowExposed(e.get()))
            qFatal("editor not shown");
        return e;
    }
};

inline const QByteArray deux_paires = "Animaux\r\nchat|cat\r\nchien|dog\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n";
