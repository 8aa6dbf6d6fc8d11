#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
"""Writes again the workbooks of the corpora made by hand: files a teacher may be sent that once
crashed the reader or made it eat gigabytes (each a few kilobytes packed), and a formula written
without its result, as programs that never calculate write it.
    python3 fuzz/hostiles.py
"""
import os
import struct
import zipfile

ICI = os.path.dirname(os.path.abspath(__file__))
ODS = os.path.join(ICI, "corpus", "fuzz_classeur_ods")
XLSX = os.path.join(ICI, "corpus", "fuzz_classeur_xlsx")

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def contenu(table):
    return (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content {NS}><office:body>'
            f'<office:spreadsheet><table:table table:name="F">{table}</table:table>'
            '</office:spreadsheet></office:body></office:document-content>').encode()


def ods(nom, table):
    with zipfile.ZipFile(os.path.join(ODS, nom), "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", contenu(table), zipfile.ZIP_DEFLATED, 9)


def xlsx(nom, feuille, chaines=None, styles=None):
    main = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(os.path.join(XLSX, nom), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("_rels/.rels", f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="r1" Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<workbook {main} xmlns:r="{rel}"><sheets>'
                   '<sheet name="F" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.xml"/>'
                   '</Relationships>')
        z.writestr("xl/worksheets/sheet1.xml", f'<worksheet {main}><sheetData>'.encode() + feuille
                   + b"</sheetData></worksheet>")
        if chaines is not None:
            z.writestr("xl/sharedStrings.xml", f"<sst {main}>".encode() + chaines + b"</sst>")
        if styles is not None:
            z.writestr("xl/styles.xml", f"<styleSheet {main}>".encode() + styles + b"</styleSheet>")


def cellule(texte):
    return f"<table:table-cell><text:p>{texte}</text:p></table:table-cell>"


def main():
    # Row groups nested 100,000 deep: a reader that calls itself per level runs out of stack.
    n = 100_000
    ods("groupes_profonds.ods", "<table:table-row-group>" * n + "<table:table-row>" + cellule("a")
        + "</table:table-row>" + "</table:table-row-group>" * n)
    # Two million unknown elements nested in a cell.
    n = 2_000_000
    ods("elements_profonds.ods", "<table:table-row><table:table-cell><text:p>" + "<x>" * n + "</x>" * n
        + "</text:p></table:table-cell></table:table-row>")
    # 2,000 runs of a thousand spaces in one cell, the cell repeated on its row and the row
    # repeated: millions of characters made from a few bytes.
    ods("espaces_repetes.ods", '<table:table-row table:number-rows-repeated="1000">'
        '<table:table-cell table:number-columns-repeated="2"><text:p>a' + '<text:s text:c="1000"/>' * 2000
        + "b</text:p></table:table-cell></table:table-row>")
    # content.xml whose zip headers say 200 bytes for 30 MB.
    chemin = os.path.join(ODS, "taille_mentie.ods")
    with zipfile.ZipFile(chemin, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", contenu(cellule(" " * (30 * 1024 * 1024))), zipfile.ZIP_DEFLATED, 9)
    octets = bytearray(open(chemin, "rb").read())
    vrai = struct.pack("<I", len(contenu(cellule(" " * (30 * 1024 * 1024)))))
    for i in range(len(octets) - 4):
        if octets[i:i + 4] == vrai:
            octets[i:i + 4] = struct.pack("<I", 200)
    open(chemin, "wb").write(octets)

    # One number format of a hundred thousand characters, used by 4,000 cells.
    code = "&quot;" + "T" * 100_000 + "&quot;0"
    styles = (f'<numFmts count="1"><numFmt numFmtId="164" formatCode="{code}"/></numFmts>'
              '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs>').encode()
    lignes = b"".join(f'<row r="{r}"><c r="A{r}" s="1"><v>{r}</v></c><c r="B{r}" s="1"><v>1</v></c></row>'.encode()
                      for r in range(1, 2001))
    xlsx("format_long.xlsx", lignes, styles=styles)
    # One shared string of 8 MiB referenced by 400,000 cells.
    lignes = b'<row><c t="s"><v>0</v></c><c t="s"><v>0</v></c></row>' * 200_000
    xlsx("chaine_partagee.xlsx", lignes, chaines=b"<si><t>" + b"x" * (8 * 1024 * 1024) + b"</t></si>")
    xlsx("formule.xlsx", b'<row r="1"><c r="A1" t="inlineStr"><is><t>Calculs</t></is></c></row>'
         b'<row r="2"><c r="A2" t="inlineStr"><is><t>chat</t></is></c><c r="B2" t="inlineStr"><is><t>cat</t></is></c></row>'
         b'<row r="3"><c r="A3"><f>2+2</f></c><c r="B3" t="inlineStr"><is><t>quatre</t></is></c></row>')


if __name__ == "__main__":
    main()
