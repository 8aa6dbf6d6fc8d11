#include "choix_elv.h"

#include "common/c_fic.h"
#include "common/demarrage.h"
#include "common/etat_commun.h"
#include "common/splash.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "platform/messages.h"
#include "results/bilanjr.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTime>

Choix_elv::Choix_elv(EtatCommun& e, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , etat(e)
{
    colorer(this, Qt::black, echelle::couleur(8));
    construire_titre();
    construire_noms();
    qApp->installEventFilter(this);
}

Choix_elv::~Choix_elv()
{
    qApp->removeEventFilter(this);
}

void Choix_elv::construire_titre()
{
    support_titre = new QWidget(this);
    support_titre->setVisible(false);
    const QColor couleurs[2] = {echelle::couleur(0), echelle::couleur(15)};
    const double decalage[2] = {120, 60};
    for (int i = 1; i >= 0; --i) {
        Etiqu_titre[i] = new QLabel(support_titre);
        Etiqu_titre[i]->setFont(echelle::police(QStringLiteral("Arial"), 24, true, true));
        colorer(Etiqu_titre[i], couleurs[i]);
        Etiqu_titre[i]->move(echelle::point(decalage[i], decalage[i]));
    }
    dessin_logo = new EtiquetteBouton(support_titre);
    connect(dessin_logo, &EtiquetteBouton::clique, this, &Choix_elv::a_propos);
}

void Choix_elv::construire_noms()
{
    support_noms = new QWidget(this);
    colorer(support_noms, Qt::black, echelle::couleur(7));
    support_noms->resize(echelle::taille(9435, 5835));
    support_noms->setVisible(false);

    btn_quitter = new EtiquetteBouton(support_noms);
    btn_quitter->setText(QStringLiteral("x"));
    btn_quitter->setFont(echelle::police(QStringLiteral("Arial"), 12));
    btn_quitter->setAlignment(Qt::AlignCenter);
    btn_quitter->setGeometry(echelle::rect(8760, 270, 435, 315));
    colorer(btn_quitter, echelle::couleur(1));
    new Forme(support_noms, 8760, 270, 435, 315);
    connect(btn_quitter, &EtiquetteBouton::clique, this, &Choix_elv::quitter);

    Etiqu_conseil = new QLabel(support_noms);
    Etiqu_conseil->setGeometry(echelle::rect(180, 5460, 9015, 255));
    Etiqu_conseil->setAlignment(Qt::AlignCenter);
    Etiqu_conseil->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
    colorer(Etiqu_conseil, echelle::couleur(4));

    conseil = new LigneConseil(Etiqu_conseil);
    conseil->attacher_fond(this);
    conseil->attacher_fond(support_noms);
    conseil->attacher(btn_quitter, [this]() { return etat.texte_caption(148); });
    conseil->attacher(dessin_logo, [this]() { return etat.texte_caption(149); });
}

void Choix_elv::placer_panneaux()
{
    const QSize ecran = size();
    const QSize noms = support_noms->size();
    support_noms->move((ecran.width() - noms.width()) / 2, int((ecran.height() - noms.height()) * 0.6));
    support_titre->setGeometry(QRect(support_noms->pos() + QPoint(echelle::px(300), -echelle::px(800)),
                                     echelle::taille(7215, 735)));
    const QPixmap logo = dessin_logo->pixmap();
    if (!logo.isNull()) {
        const QSize t = logo.size() * echelle::facteur();
        dessin_logo->setGeometry(support_titre->width() - t.width(), (support_titre->height() - t.height()) / 2,
                                 t.width(), t.height());
    }
}

bool Choix_elv::demarrer(const QString& dossier_programme)
{
    fixer_chemins(etat, dossier_programme);
    setWindowTitle(etat.texte_caption(800));

    switch (creer_dossiers(etat)) {
    case Demarrage::GroupesImpossible:
        boite_message(this, etat.texte_caption(585), windowTitle(), Icone::Erreur, Boutons::Ok);
        return false;
    case Demarrage::BilanImpossible:
        boite_message(this, etat.texte_caption(586), windowTitle(), Icone::Erreur, Boutons::Ok);
        return false;
    case Demarrage::Ok:
        break;
    }

    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        setGeometry(ecran->geometry());
    for (QLabel* titre : Etiqu_titre) {
        titre->setText(etat.texte_caption(800));
        titre->adjustSize();
    }
    const QPixmap logo(fichiers::chercher(etat.chemin_ressources, QStringLiteral("LOGOQRT.BMP")));
    if (!logo.isNull()) {
        dessin_logo->setPixmap(logo);
        dessin_logo->setScaledContents(true);
    }
    placer_panneaux();
    support_titre->setVisible(true);

    // The groups are loaded here (first group created on an empty folder).

    support_noms->setVisible(true);
    showFullScreen();
    QApplication::processEvents();
    // The exercise shuffles reseed from the clock; this seed serves everything else.
    QRandomGenerator::global()->seed(quint32(QTime::currentTime().msecsSinceStartOfDay()));
    return true;
}

void Choix_elv::montrer_splash()
{
    splash s(etat, this);
    s.exec();
}

void Choix_elv::a_propos()
{
    QStringList texte{QStringLiteral("V 3.2 - 32 bits"), QString()};
    texte << etat.reglages.contact;
    boite_message(this, texte.join(QLatin1Char('\n')), etat.texte_caption(800), Icone::Information, Boutons::Ok);
}

void Choix_elv::quitter()
{
    if (fichier_existe(etat.chemin_bilan + QStringLiteral("BILAN.RTF"))) {
        bilanjr rapport(etat, this);
        rapport.exec();
    }
    close();
}

bool Choix_elv::touche(int code)
{
    if (code == Qt::Key_Escape) {
        quitter();
        return true;
    }
    return false;
}

bool Choix_elv::eventFilter(QObject* objet, QEvent* evenement)
{
    // The window sees every key before its controls, but not those meant for a modal window.
    if (evenement->type() == QEvent::KeyPress && isVisible() && !QApplication::activeModalWidget()) {
        auto* w = qobject_cast<QWidget*>(objet);
        if (w && w->window() == this)
            return touche(static_cast<QKeyEvent*>(evenement)->key());
    }
    return QWidget::eventFilter(objet, evenement);
}
