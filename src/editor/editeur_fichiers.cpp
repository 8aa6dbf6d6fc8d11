// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The editor's files: opening modes, the File menu, reading and saving.
#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "common/global.h"
#include "editeur.h"
#include "enregistrer.h"
#include "platform/clavier.h"
#include "platform/fichiers.h"
#include "platform/messages.h"
#include "saisies_editeur.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

void Editeur::ouvrir_selon_demande()
{
    const QString demande = etat.texte_retour;
    if (demande.startsWith(QLatin1Char('0'))) {
        passer_en_lecture_seule();
        const QString chemin = demande.mid(1);
        etat.texte_retour = chemin;
        fixer_titre_fenetre(332, chemin);
        lire_exercice(chemin, {});
        for (QWidget* w : std::initializer_list<QWidget*> { Saisie_titre, saisie_consigne, saisie_aide })
            w->setEnabled(false);
        for (int r = 0; r < paires_max; ++r) {
            saisie_gauche[r]->setEnabled(false);
            saisie_droite[r]->setEnabled(false);
        }
        // Disabled, yet to be read: the text keeps its colour.
        for (QWidget* w : findChildren<QWidget*>()) {
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w))
                continue;
            QPalette p = w->palette();
            p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
            w->setPalette(p);
        }
    } else if (demande.startsWith(QLatin1Char('1'))
        && QFileInfo(demande).suffix().compare(etat.texte_caption(801), Qt::CaseInsensitive) != 0) {
        // A word list named on the command line is read as Open reads it, and saved as a new
        // exercise: a copy under the list's own name would never reach the pupils' list.
        nouveau();
        if (lire_choisi(demande.mid(1), true))
            modifie_ = true;
    } else if (demande.startsWith(QLatin1Char('1'))) {
        const QString chemin = demande.mid(1);
        etat.texte_retour = chemin;
        if (lire_exercice(chemin, {}) && lu_entier && remplacable(chemin)) {
            chemin_remplacable = chemin;
        } else {
            // A file this account cannot write, or one not read whole, is saved as a copy in
            // the exercise folder; a file of that name there is replaced only after a yes.
            etat.texte_retour = etat.chemin_exercices() + partie_fichier(chemin);
        }
        fixer_titre_fenetre(330, etat.texte_retour);
    } else {
        nouveau();
    }
}

void Editeur::passer_en_lecture_seule()
{
    vue_seule = true;
    Etiqu_explic->setText(QLatin1Char('\n') + etat.texte_caption(872));
    M_Edition->menuAction()->setVisible(false);
    M_Police->menuAction()->setVisible(false);
    for (QAction* a :
        { btn_nouveau, btn_ouvrir, btn_importer, m_t1, Btn_Enregistrer, Btn_Enregistrersous, m_t2 })
        a->setVisible(false);
}

void Editeur::fixer_titre_fenetre(int caption, const QString& chemin)
{
    // The exercise's file name: its folder says little, and capitals are hard to read.
    setWindowTitle(etat.texte_caption(caption) + QStringLiteral(" : ") + partie_fichier(chemin));
}

// Asks before anything typed or changed since the last open or save is dropped.
bool Editeur::abandon_accepte()
{
    if (vue_seule || !modifie_)
        return true;
    return boite_message(this, etat.texte_caption(341), etat.texte_caption(330), Icone::Information,
               Boutons::OuiNonAnnuler)
        == Reponse::Oui;
}

bool Editeur::nouveau_accepte()
{
    ranger_page();
    if (!abandon_accepte())
        return false;
    commencer_nouveau();
    return true;
}

void Editeur::commencer_nouveau()
{
    commencer_nouveau_nom();
    vider_editeur();
}

void Editeur::commencer_nouveau_nom()
{
    const QString nom = tirer_nom(etat.chemin_exercices(), etat.texte_caption(801), hasard);
    // With every name taken, Save asks for one.
    etat.texte_retour = nom.isEmpty() ? QString() : etat.chemin_exercices() + nom;
    chemin_remplacable.clear();
    fixer_titre_fenetre(330, etat.texte_retour);
}

void Editeur::nouveau()
{
    if (nouveau_accepte())
        Saisie_titre->setFocus();
}

// Open and Import also take a spreadsheet's word list; a file read puts the cursor on its pairs.
bool Editeur::lire_choisi(const QString& chemin, bool convertir)
{
    OptionsLecture options;
    options.convertir = convertir;
    options.accepter_utf8 = true;
    options.accepter_tableur = true;
    options.titre_tableur = QFileInfo(chemin).completeBaseName();
    if (!lire_exercice(chemin, options))
        return false;
    saisie_gauche[0]->setFocus();
    saisie_gauche[0]->setCursorPosition(0);
    return true;
}

// The teacher's choice in the file dialog ("" when abandoned); the editor is left as it was
// until a file is read.
QString Editeur::choisir_fichier(const QString& mode)
{
    ranger_page();
    if (!abandon_accepte())
        return {};
    etat.fichier_import = mode;
    if (montrer_ouvre)
        montrer_ouvre();
    const QString choix = etat.fichier_import;
    etat.fichier_import.clear();
    return choix.size() < 2 ? QString() : choix;
}

void Editeur::ouvrir()
{
    const QString choix = choisir_fichier(QStringLiteral("1"));
    if (choix.isEmpty())
        return;
    const QString chemin = choix.mid(1);
    if (!lire_choisi(chemin, choix.startsWith(QLatin1Char('1'))))
        return;
    // What was read replaces the exercise shown: a new one, under a new name unless the file
    // itself is saved back.
    commencer_nouveau_nom();
    // A file not read whole (a spreadsheet's list, a text with lines the editor has no box
    // for, a file converted) or one this account cannot write is never written over: as after
    // Import, Save makes a new exercise under the name drawn.
    if (!lu_entier || !remplacable(chemin)) {
        modifie_ = true;
        return;
    }
    // Saved back where it was found.
    etat.texte_retour = chemin;
    chemin_remplacable = chemin;
    fixer_titre_fenetre(330, chemin);
}

void Editeur::importer()
{
    const QString choix = choisir_fichier(QString());
    if (choix.isEmpty())
        return;
    etat.fichier_import = choix.mid(1);
    // The save target is a new name: the imported file is left as it was, so what was read
    // exists only here until it is saved.
    if (lire_choisi(etat.fichier_import, choix.startsWith(QLatin1Char('1')))) {
        commencer_nouveau_nom();
        modifie_ = true;
        clavier::annoncer(this, etat.texte_caption(754).arg(partie_fichier(etat.texte_retour)));
    }
}

namespace {

QString en_mega_octets(qint64 octets)
{
    return QString::number(double(octets) / (1024.0 * 1024.0), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))
        + QStringLiteral(" Mo");
}

} // namespace

bool Editeur::lire_exercice(const QString& chemin, OptionsLecture options)
{
    if (!fichier_existe(chemin))
        return false;
    // Larger than any list: refused with its size, before it is read.
    const auto refuser_taille = [&](qint64 taille) {
        boite_message(this,
            etat.texte_caption(935)
                .arg(en_mega_octets(taille), en_mega_octets(octets_max_texte), en_mega_octets(octets_max_classeur)),
            etat.texte_caption(330), Icone::Exclamation, Boutons::Ok);
    };
    if (const qint64 taille = QFileInfo(chemin).size(); taille > octets_max_classeur) {
        refuser_taille(taille);
        return false;
    }
    const std::optional<QByteArray> octets = lire_octets(chemin);
    if (!octets)
        return false;
    // A picture or a word-processor file would fill the pages with garbage.
    const bool texte = octets_editeur(*octets);
    if (!texte && !(options.accepter_tableur && classeur::peut_etre_classeur(*octets))) {
        refuser_lecture(639);
        return false;
    }
    std::optional<LectureEditeur> lu = lire_exercice_editeur(*octets, options);
    if (lu->trop_grand > 0) {
        refuser_taille(lu->trop_grand);
        return false;
    }
    if (lu->classeur && *lu->classeur != classeur::Erreur::Aucune) {
        refuser_lecture(caption_refus(*lu->classeur));
        return false;
    }
    if (!lu->classeur && !texte) {
        refuser_lecture(639);
        return false;
    }
    // A file chosen to be read that gives nothing: said, and nothing changes. Nothing kept
    // because its first row was already beyond the caps is a sheet too large.
    if (options.accepter_tableur && lu->vide) {
        refuser_lecture(lu->liste_tronquee ? 932 : 936);
        return false;
    }
    compter_coupes(*lu);
    bool signale = false;
    if (!lu->entete.isEmpty()) {
        // The teacher says whether a row that looks like headings is a pair.
        const QStringList textes = messages_lecture(*lu)
            << etat.texte_caption(912).arg(lu->entete.join(QStringLiteral(" | ")));
        signale = true;
        if (boite_message(this, textes.join(etat.fin_ligne + etat.fin_ligne), etat.texte_caption(330),
                Icone::Question, Boutons::OuiNon)
            == Reponse::Non) {
            options.entete_ecartee = true;
            lu = lire_exercice_editeur(*octets, options);
            compter_coupes(*lu);
        }
    }
    vider_editeur();
    const ContenuExercice& c = lu->contenu;
    tableau_pages.remplacer(c.pages);
    remplissage = true;
    Saisie_titre->setText(c.titre);
    Saisie_titre->setCursorPosition(0);
    saisie_consigne->setText(c.consigne);
    saisie_consigne->setCursorPosition(0);
    if (c.a_aide)
        saisie_aide->setPlainText(QString(c.aide).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    remplissage = false;
    if (c.police != police)
        choisir_police(c.police);
    if (c.gras != gras)
        basculer_gras();
    if (c.taille != taille)
        choisir_taille(c.taille);
    afficher_page();
    modifie_ = false;
    lu_de_tableur = !lu->separateur_tableur.isNull() || lu->classeur;
    lu_entier = lu->entier();
    if (!signale)
        signaler_lecture(*lu);
    return true;
}

int Editeur::caption_refus(classeur::Erreur e)
{
    switch (e) {
    case classeur::Erreur::Chiffre:
        return 931;
    case classeur::Erreur::TropGrand:
        return 932;
    case classeur::Erreur::PasClasseur:
        return 639;
    default:
        return 930;
    }
}

void Editeur::refuser_lecture(int caption)
{
    boite_message(
        this, etat.texte_caption(caption), etat.texte_caption(330), Icone::Exclamation, Boutons::Ok);
}

void Editeur::compter_coupes(LectureEditeur& l) const
{
    const ContenuExercice& c = l.contenu;
    const auto coupe = [](const QString& t, const QLineEdit* boite) { return t.size() > boite->maxLength(); };
    l.textes_coupes = int(coupe(c.titre, Saisie_titre)) + int(coupe(c.consigne, saisie_consigne));
    for (const QStringList& page : c.pages)
        for (const QString& ligne : page) {
            const auto paire = separer_paire(ligne);
            if (paire && (coupe(paire->first, saisie_gauche[0]) || coupe(paire->second, saisie_droite[0])))
                ++l.textes_coupes;
        }
}

void Editeur::signaler_lecture(const LectureEditeur& l)
{
    const QStringList textes = messages_lecture(l);
    if (!textes.isEmpty())
        boite_message(this, textes.join(etat.fin_ligne + etat.fin_ligne), etat.texte_caption(330),
            Icone::Information, Boutons::Ok);
}

QStringList Editeur::messages_lecture(const LectureEditeur& l) const
{
    QStringList textes;
    if (!l.separateur_tableur.isNull()) {
        const QString separateur = l.separateur_tableur == QLatin1Char('\t')
            ? etat.texte_caption(654)
            : QStringLiteral("« ") + l.separateur_tableur + QStringLiteral(" »");
        textes << etat.texte_caption(653).arg(l.paires_tableur).arg(separateur);
    }
    if (l.classeur)
        textes << etat.texte_caption(933).arg(l.paires_tableur);
    if (l.lu_en_dos)
        textes << etat.texte_caption(939);
    if (l.liste_tronquee)
        textes << etat.texte_caption(934);
    if (!l.formules_sans_valeur.isEmpty())
        textes << etat.texte_caption(938) + QLatin1Char(' ') + l.formules_sans_valeur.join(QStringLiteral(", "));
    if (l.barres_remplacees > 0)
        textes << etat.texte_caption(937) + QLatin1Char(' ') + QString::number(l.barres_remplacees);
    if (l.lignes_ignorees > 0)
        textes << etat.texte_caption(910) + QLatin1Char(' ') + QString::number(l.lignes_ignorees);
    if (l.lignes_non_placees > 0)
        textes << etat.texte_caption(621) + QLatin1Char(' ') + QString::number(l.lignes_non_placees);
    if (l.colonnes_en_trop > 0)
        textes << etat.texte_caption(913) + QLatin1Char(' ') + QString::number(l.colonnes_en_trop);
    if (l.caracteres_remplaces > 0)
        textes << etat.texte_caption(622) + QLatin1Char(' ') + QString::number(l.caracteres_remplaces);
    if (l.caracteres_equivalents > 0)
        textes << etat.texte_caption(911) + QLatin1Char(' ') + QString::number(l.caracteres_equivalents);
    if (l.textes_coupes > 0)
        textes << etat.texte_caption(915) + QLatin1Char(' ') + QString::number(l.textes_coupes);
    return textes;
}

bool Editeur::paires_enregistrables()
{
    // A half pair first: nothing is written until it is completed or cleared.
    QList<std::pair<int, int>> fautives = tableau_pages.demi_paires();
    QString texte = etat.texte_caption(914);
    QString fin;
    if (fautives.isEmpty()) {
        fautives = tableau_pages.paires_non_relisibles();
        texte = etat.texte_caption(636);
        fin = etat.fin_ligne + etat.fin_ligne + etat.texte_caption(620);
    }
    if (fautives.isEmpty())
        return true;
    QStringList places;
    for (const auto& [p, r] : fautives)
        places << etat.texte_caption(637) + QLatin1Char(' ') + QString::number(p) + QStringLiteral(", ")
                + etat.texte_caption(638) + QLatin1Char(' ') + QString::number(r);
    boite_message(this, texte + QLatin1Char(' ') + places.join(QStringLiteral(" ; ")) + fin,
        etat.texte_caption(348), Icone::Exclamation, Boutons::Ok);
    // The first one is put before the teacher's eyes.
    const auto [page, rang] = fautives.first();
    if (page != page_courante)
        changer_page(page);
    if (saisie_gauche[rang - 1]->isVisible())
        saisie_gauche[rang - 1]->setFocus();
    return false;
}

void Editeur::ouvrir_menu_fichier()
{
    if (vue_seule)
        return;
    ranger_page();
    suivre_enregistrement();
}

void Editeur::suivre_enregistrement()
{
    if (vue_seule)
        return;
    // The boxes shown count as stored, without storing them: that is left to the page turn.
    TableauPages pages = tableau_pages;
    QStringList gauches, droites;
    for (int r = 0; r < paires_max; ++r) {
        gauches << saisie_gauche[r]->text();
        droites << saisie_droite[r]->text();
    }
    pages.ranger_page(page_courante, gauches, droites);
    const bool possible = pages.contient_paires() && !Saisie_titre->text().isEmpty();
    Btn_Enregistrer->setEnabled(possible);
    Btn_Enregistrersous->setEnabled(possible);
}

bool Editeur::enregistrer()
{
    if (vue_seule)
        return false;
    ranger_page();
    if (!paires_enregistrables())
        return false;
    // No name yet, or a file there that Save was not given to replace: the teacher chooses.
    if (etat.texte_retour.isEmpty()
        || (fichier_existe(etat.texte_retour) && !meme_fichier(etat.texte_retour, chemin_remplacable))) {
        enregistrer_sous();
        return !modifie_;
    }
    QString erreur;
    switch (enregistrer_exercice(etat.texte_retour, contenu(), &erreur)) {
    case Enregistrement::Fait:
        modifie_ = false;
        chemin_remplacable = etat.texte_retour;
        clavier::annoncer(this, etat.texte_caption(753).arg(partie_fichier(etat.texte_retour)));
        return true;
    case Enregistrement::LectureSeule:
        boite_message(this, etat.texte_caption(347), etat.texte_caption(348), Icone::Erreur, Boutons::Ok);
        return false;
    case Enregistrement::Echec:
        boite_message(this, etat.texte_caption(623) + etat.fin_ligne + erreur, etat.texte_caption(348),
            Icone::Erreur, Boutons::Ok);
        return false;
    }
    return false;
}

void Editeur::enregistrer_sous()
{
    if (vue_seule)
        return;
    ranger_page();
    if (!paires_enregistrables())
        return;
    const QString ancien = etat.texte_retour;
    {
        ::enregistrer dialogue(etat, this);
        dialogue.exec();
    }
    const QString chemin = etat.texte_retour;
    if (!chemin.isEmpty()) {
        const bool remplacer = !fichier_existe(chemin)
            || boite_message(this, chemin + QLatin1Char(' ') + etat.texte_caption(342),
                   etat.texte_caption(330), Icone::Erreur, Boutons::OuiNonAnnuler)
                == Reponse::Oui;
        if (remplacer) {
            const QString ancien_remplacable = chemin_remplacable;
            chemin_remplacable = chemin;
            fixer_titre_fenetre(330, chemin);
            if (!enregistrer())
                chemin_remplacable = ancien_remplacable;
            return;
        }
    }
    etat.texte_retour = ancien;
}

void Editeur::quitter()
{
    ranger_page();
    if (abandon_accepte())
        QDialog::accept();
}

void Editeur::reject()
{
    ranger_page();
    if (abandon_accepte())
        QDialog::reject();
}
