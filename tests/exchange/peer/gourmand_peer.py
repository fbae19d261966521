#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Gourmand, the recipe manager from Debian's package, as a peer for the Meal-Master tests.

    gourmand_peer.py import FILE.mmf [EXPORT.mmf]

Imports FILE with Gourmand's own Meal-Master importer into a new database in a temporary folder,
prints what Gourmand stored as JSON (one object per recipe: title, category, yields, yield_unit,
ingredients as [amount, range amount, unit, item, group], instructions, modifications: the notes,
source), and with EXPORT also writes those recipes out again with
Gourmand's own Meal-Master exporter. Needs a display (Gourmand imports GTK): run it under xvfb-run.

Gourmand is used as a user's copy would be, but for four things a script must do itself: the code
page is given (Windows-1252, as the file states) instead of asked for in a dialog; the database is
a new one in the temporary folder (Gourmand's backup step fails on a new database); the importer's
head pattern has its flag moved to the front (the packaged pattern is refused by Python 3.11);
plugins that the package cannot load are left out, as Gourmand itself does.
"""
import json
import os
import pathlib
import sys
import tempfile


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] != 'import':
        print(__doc__, file=sys.stderr)
        return 2
    source = sys.argv[2]
    export = sys.argv[3] if len(sys.argv) == 4 else None
    home = tempfile.mkdtemp(prefix='gourmand-peer-')
    os.environ['HOME'] = home
    os.environ['XDG_DATA_HOME'] = home
    os.environ['XDG_CONFIG_HOME'] = home
    sys.argv = sys.argv[:1]  # Gourmand parses the command line when it is imported
    real_stdout = sys.stdout
    sys.stdout = sys.stderr  # Gourmand prints as it goes; the JSON alone goes to standard output

    import gourmand.backends.db as db
    db.backup_database = lambda filename: None
    import gourmand.recipeManager as manager
    rm = manager.get_recipe_manager(file=pathlib.Path(home) / 'recipes.db')
    import gourmand.importers.importer as importer
    importer.get_recipe_manager = lambda *a, **k: rm
    manager.get_recipe_manager = lambda *a, **k: rm
    import gourmand.check_encodings as encodings
    get_file = encodings.get_file
    encodings.get_file = lambda filename, encodings=None: get_file(filename, ['cp1252'])
    import gourmand.plugins.import_export.mealmaster_plugin.mealmaster_importer as mmi
    mmi.mm_start_pattern = '(?i)' + mmi.mm_start_pattern.replace('(?i)', '')

    reader = mmi.mmf_importer(filename=source, threaded=False)
    reader.pre_run()
    reader.do_run()

    recipes = []
    stored = list(rm.fetch_all(rm.recipe_table, deleted=False))
    for r in stored:
        ingredients = [[i.amount, i.rangeamount, i.unit or '', i.item or '', i.inggroup or '']
                       for i in rm.get_ings(r)]
        recipes.append({'title': r.title or '', 'category': rm.get_cats(r),
                        'yields': r.yields, 'yield_unit': r.yield_unit or '',
                        'ingredients': ingredients, 'instructions': r.instructions or '',
                        'modifications': r.modifications or '', 'source': r.source or ''})

    if export:
        from gourmand.plugins.import_export.mealmaster_plugin import mealmaster_exporter as mme
        with open(export, 'w', encoding='cp1252', errors='replace', newline='') as out:
            for r in stored:
                mme.mealmaster_exporter(rm, r, out).run()

    sys.stdout = real_stdout
    json.dump(recipes, sys.stdout, ensure_ascii=False)
    print()
    return 0


if __name__ == '__main__':
    sys.exit(main())
