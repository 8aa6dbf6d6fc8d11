// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The bench of the main window's tests: a temporary installation, an answerer for its boxes,
// a sample class and small helpers.
#include "common/boite_saisie.h"
#include "common/etat_commun.h"
#include "accueil/choix_elv.h"
#include "groups/groupe.h"
#include "platform/controles.h"
#include "platform/echelle.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

// Answers the modal windows that open while it lives, in order, and notes what each one said.
// A window nobody expected is noted with a leading '?' and closed, so a test never hangs.
class Repondeur {
public:
    struct Reponse {
        enum Genre { Bouton, Saisie, Fermer } genre;
        QMessageBox::StandardButton bouton = QMessageBox::NoButton;
        QString texte;
    };
    static Reponse bouton(QMessageBox::StandardButton b) { return { Reponse::Bouton, b, {} }; }
    static Reponse saisie(const QString& t) { return { Reponse::Saisie, QMessageBox::NoButton, t }; }
    static Reponse fermer() { return { Reponse::Fermer, QMessageBox::NoButton, {} }; }

    explicit Repondeur(std::initializer_list<Reponse> reponses = {}, bool fermer_les_autres = false)
        : attendues(reponses)
        , tout_fermer(fermer_les_autres)
    {
        QObject::connect(&minuterie, &QTimer::timeout, [this]() { essayer(); });
        minuterie.start(10);
    }

    QStringList vus;
    bool toutes_donnees() const { return attendues.empty(); }

private:
    void essayer()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        QString texte;
        if (auto* boite = qobject_cast<QMessageBox*>(w))
            texte = boite->text();
        else if (auto* saisie = qobject_cast<boite_saisie*>(w))
            texte = saisie->Etiqu_comment->text();
        else
            texte = QString::fromLatin1(w->metaObject()->className());
        auto* dialogue = qobject_cast<QDialog*>(w);
        if (attendues.empty()) {
            vus << (tout_fermer ? texte : QLatin1Char('?') + texte);
            dialogue ? dialogue->reject() : void(w->close());
            return;
        }
        vus << texte;
        const Reponse r = attendues.front();
        attendues.pop_front();
        switch (r.genre) {
        case Reponse::Bouton:
            if (auto* boite = qobject_cast<QMessageBox*>(w); boite && boite->button(r.bouton))
                boite->button(r.bouton)->click();
            else if (dialogue)
                dialogue->reject();
            break;
        case Reponse::Saisie:
            if (auto* saisie = qobject_cast<boite_saisie*>(w)) {
                saisie->saisie_texte->setText(r.texte);
                // Queued: a refused password opens its own box, answered by the next round.
                QMetaObject::invokeMethod(saisie, &boite_saisie::accept, Qt::QueuedConnection);
            } else if (dialogue) {
                dialogue->reject();
            }
            break;
        case Reponse::Fermer:
            dialogue ? dialogue->reject() : void(w->close());
            break;
        }
    }

    std::deque<Reponse> attendues;
    bool tout_fermer;
    QTimer minuterie;
};

// A portable installation in a temporary folder: <racine>/zumi/ with ressourc/ and the
// exercise folder, and the groups folder <racine>/_groupes beside it.
class Installation {
public:
    Installation()
    {
        const QDir r(racine.path());
        r.mkpath(QStringLiteral("zumi/ZUM"));
        r.mkpath(QStringLiteral("zumi/ressourc"));
        r.mkpath(QStringLiteral("zumi/_bilan"));
        r.mkpath(QStringLiteral("_groupes"));
        const QDir sources(QStringLiteral(ZUMI_SOURCES "/ressourc"));
        for (const QString& nom : sources.entryList(QDir::Files))
            QFile::copy(sources.filePath(nom), programme() + QStringLiteral("ressourc/") + nom);
    }
    QString programme() const { return racine.path() + QStringLiteral("/zumi/"); }
    QString groupes() const { return racine.path() + QStringLiteral("/_groupes/"); }
    QString bilan() const { return programme() + QStringLiteral("_bilan/"); }

    void ecrire(const QString& chemin, const QByteArray& octets) const
    {
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(octets);
    }
    void groupe(int n, const Eleves& eleves) const
    {
        ecrire(groupes() + nom_fichier_groupe(n), octets_groupe(eleves));
    }
    QByteArray fichier_groupe(int n) const
    {
        QFile f(groupes() + nom_fichier_groupe(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray fiche(int n, int i) const { return fichier_groupe(n).mid(18 * i, 18); }

    QTemporaryDir racine;
};

inline Eleves classe_type()
{
    Eleves e;
    e[0] = { QStringLiteral("Anne"), QString() };
    e[1] = { QStringLiteral("Bruno"), QStringLiteral("xy") };
    e[2] = { QStringLiteral("Chloé"), QString() };
    e[3] = { QStringLiteral("Dédé"), QString() };
    e[4] = { QStringLiteral("Émile"), QString() };
    e[23] = { QStringLiteral("Zacharie"), QStringLiteral("zz") };
    return e;
}

inline QByteArray fiche(const QString& nom, const QString& mot_passe = QString())
{
    Eleves e;
    e[0] = { nom, mot_passe };
    return octets_groupe(e).left(18);
}

inline QColor fond(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

inline QColor encre(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

inline void taper(QWidget* w, const QString& texte)
{
    for (QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

using Aspect = Choix_elv::Aspect;

// "#n" stands for the text of caption n, anything else for itself (a window's class name).
inline QStringList textes(const EtatCommun& etat, const QStringList& entrees)
{
    QStringList t;
    for (const QString& e : entrees)
        t << (e.startsWith(QLatin1Char('#')) ? etat.texte_caption(e.mid(1).toInt()) : e);
    return t;
}

Q_DECLARE_METATYPE(Choix_elv::Aspect)

// Once per program: the 800x600 screen; closing a window does not end the program.
inline void initialiser_banc()
{
    echelle::initialiser(QSize(800, 600));
    qApp->setQuitOnLastWindowClosed(false);
}
