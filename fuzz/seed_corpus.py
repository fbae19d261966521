#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed inputs of the fuzz corpora (fuzz/corpus/<target>/seed-*), in the framings the
targets read (fuzz_support.h), and the regression inputs of findings that were fixed (regress-*).
Seeds are a few sound stores and exports and a few that lie; the fuzzers grow the corpora from them,
and `make fuzz` merges what they find."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FILE, DIRECTORY, LINK = 0, 1, 2
# Indexes into LinkTargets() in fuzz_support.cpp.
TO_VICTIM, TO_OUT, TO_STORE_INDEX, TO_STORE_RECIPES, TO_SOUPS_RECIPES_HERE = 0, 1, 2, 4, 6


def field(text, size):
    data = text if isinstance(text, bytes) else text.encode('cp1252')
    return (data + bytes(size))[:size]


def category_rec(name, index, data, count):
    return field(name, 120) + field(index, 16) + field(data, 16) + struct.pack('<H', count)


def recipe_rec(title, offset, ingredients_len, directions_len):
    return field(title, 120) + struct.pack('<IHH', offset, ingredients_len, directions_len)


def category_index(records, count=None):
    return struct.pack('<H', len(records) if count is None else count) + b''.join(records)


def recipes(items):
    """(index bytes, data bytes) of recipes given as (title, ingredients, directions)."""
    index, data = b'', b''
    for title, ingredients, directions in items:
        index += recipe_rec(title, len(data), len(ingredients), len(directions))
        data += ingredients + directions
    return index, data


def entry(name, data=b'', kind=FILE):
    name = name.encode() if isinstance(name, str) else name
    return bytes([len(name) - 1]) + name + bytes([kind]) + struct.pack('<H', len(data)) + data


def fixed(files):
    """files: list of bytes or None per fixed name."""
    mask = sum(1 << k for k, f in enumerate(files) if f is not None)
    return bytes([mask]) + b''.join(struct.pack('<H', len(f)) + f for f in files if f is not None)


PIES = [('Apple pie', b'3 apples\r\nflour\r\n', b'Bake.'), ('cherry pie', b'cherries\r\n', b'Bake long.')]
SOUPS = [('Leek soup', b'1 leek\r\n', b'Boil.')]


def category_index_seeds():
    pies_idx, pies_rcp = recipes(PIES)
    soups_idx, soups_rcp = recipes(SOUPS)
    store = category_index([category_rec('Pies', 'pies.idx', 'pies.rcp', 2),
                            category_rec('Soups', 'soups.idx', 'soups.rcp', 1)])
    yield 'empty-store', b'\x00' + entry('category.idx', b'\x00\x00')
    yield 'no-category-index', b'\x00' + entry('stray.rcp', b'abc')
    yield 'two-categories', b'\x21' + entry('category.idx', store) + entry('pies.idx', pies_idx) + \
        entry('pies.rcp', pies_rcp) + entry('soups.idx', soups_idx) + entry('soups.rcp', soups_rcp)
    # An interrupted compaction (pending index and new data file: rolled back) and an interrupted
    # index write, with names on disk in upper case as FAT media give them.
    yield 'leftovers-upper-case', b'\x10' + entry('CATEGORY.IDX', store) + entry('PIES.IDX', pies_idx) + \
        entry('PIES.RCP', pies_rcp) + entry('pies.pnd', pies_idx[:128]) + entry('pies.tmp', b'3 apples') + \
        entry('soups.idx', soups_idx) + entry('soups.rcp', soups_rcp) + entry('soups.new', b'x' * 5) + \
        entry('category.new', b'\x01\x00')
    lying_idx = recipe_rec('Past the end', 100, 5, 5) + recipe_rec('Huge', 2, 60000, 60000) + \
        recipe_rec(b'T' * 120, 0xFFFFFFF0, 3000, 5000) + b'partial record'
    lying = category_index([category_rec(b'N' * 120, 'lie.idx', 'lie.rcp', 65535),
                            category_rec('Outside', '../evil.idx', 'sub/x.rcp', 1),
                            category_rec('Own files', 'category.idx', 'lie.tmp', 1)], count=65535)
    yield 'lying-counts-and-names', b'\x03' + entry('category.idx', lying) + entry('lie.idx', lying_idx) + \
        entry('lie.rcp', b'abcdefghij')
    # What a damaged medium shows: a directory or a link where a file should be.
    yield 'not-plain-files', b'\x00' + entry('category.idx', store) + entry('pies.idx', kind=DIRECTORY) + \
        entry('pies.rcp', bytes([TO_SOUPS_RECIPES_HERE]), LINK) + entry('soups.idx', soups_idx) + \
        entry('soups.rcp', soups_rcp)
    yield 'category-index-is-a-directory', b'\x00' + entry('category.idx', kind=DIRECTORY)
    shared = category_index([category_rec('One', 'same.idx', 'same.idx', 1),
                             category_rec('Two', 'two.idx', 'same.idx', 1)])
    yield 'shared-files', b'\x00' + entry('category.idx', shared) + entry('same.idx', soups_idx + soups_rcp) + \
        entry('two.idx', soups_idx)


def recipe_index_seeds():
    three_idx, three_rcp = recipes(PIES + SOUPS)
    delete0, replace, add, write_back = 0x00, 0x11, 0x26, 0x03
    yield 'three-recipes', struct.pack('<H', 3) + bytes([4, delete0, replace, add, write_back]) + \
        fixed([three_idx, three_rcp, None, None, None])
    yield 'empty-files', struct.pack('<H', 0) + bytes([3, add, add | 0x10, write_back]) + fixed([b'', b'', None, None, None])
    yield 'rolled-back', struct.pack('<H', 3) + bytes([2, 0x10, write_back]) + \
        fixed([three_idx, three_rcp, three_idx[:128], b'garbage', b'x'])
    yield 'rolled-forward', struct.pack('<H', 2) + bytes([1, 0x21]) + fixed([three_idx, three_rcp, three_idx[128:], None, None])
    lying_idx = recipe_rec('Sound', 0, 3, 3) + recipe_rec('Across the end', 8, 5, 5) + \
        recipe_rec('Near 4 GiB', 0xFFFFFFF0, 100, 100) + recipe_rec('Huge', 2, 60000, 60000) + b'\x01' * 50
    yield 'lying-blocks', struct.pack('<H', 65535) + bytes([3, 0x10, 0x05, write_back]) + \
        fixed([lying_idx, b'abcdefghij', None, None, None])


def category_export_seeds():
    pies_idx, pies_rcp = recipes(PIES)
    soups_idx, soups_rcp = recipes(SOUPS)
    export = category_index([category_rec('Pies', 'pies.idx', 'pies.rcp', 2),
                             category_rec('Soups', 'soups0.idx', 'soups0.rcp', 1)])
    yield 'two-categories', b'\x00' + entry('catgeory.idx', export) + entry('pies.idx', pies_idx) + \
        entry('pies.rcp', pies_rcp) + entry('soups0.idx', soups_idx) + entry('soups0.rcp', soups_rcp)
    yield 'separator-upper-case', b'\x01' + entry('CATEGORY.IDX', export) + entry('PIES.IDX', pies_idx) + \
        entry('PIES.RCP', pies_rcp) + entry('SOUPS0.IDX', soups_idx) + entry('SOUPS0.RCP', soups_rcp)
    hostile = category_index([category_rec('Linked', 'link.idx', 'link.rcp', 1),
                              category_rec('Outside', '../data/soups.idx', '/etc/passwd', 1),
                              category_rec('A dir', 'dir.idx', 'dir.rcp', 1),
                              category_rec(b'C:\\*?. name' + b'X' * 109, 'ok.idx', 'ok.rcp', 9)], count=40)
    yield 'hostile-names-and-links', b'\x00' + entry('catgeory.idx', hostile) + \
        entry('link.idx', bytes([TO_VICTIM]), LINK) + entry('link.rcp', bytes([TO_STORE_RECIPES]), LINK) + \
        entry('dir.idx', kind=DIRECTORY) + entry('ok.idx', soups_idx + b'xx') + entry('ok.rcp', soups_rcp)
    yield 'index-is-a-link', b'\x00' + entry('catgeory.idx', bytes([TO_STORE_INDEX]), LINK) + \
        entry('soups.idx', soups_idx) + entry('soups.rcp', soups_rcp)
    yield 'index-is-a-directory', b'\x01' + entry('category.idx', kind=DIRECTORY)
    # A save writes its new index under a temporary name first; a link put there must not be
    # written through.
    yield 'regress-temporary-name-link', b'\x00' + entry('catgeory.idx', export[:2 + 154]) + \
        entry('catgeory.new', bytes([TO_VICTIM]), LINK) + entry('pies.idx', pies_idx) + entry('pies.rcp', pies_rcp)


def recipe_export_seeds():
    two_idx, two_rcp = recipes(PIES)
    counted = struct.pack('<H', 2) + two_idx
    yield 'two-recipes', entry('recipe.idx', counted) + entry('recipe.rcp', two_rcp)
    yield 'upper-case-data-linked', entry('RECIPE.IDX', counted) + entry('recipe.rcp', bytes([TO_STORE_RECIPES]), LINK)
    lying = struct.pack('<H', 65535) + recipe_rec('Sound', 0, 3, 3) + recipe_rec('Beyond', 1000, 5, 5) + \
        recipe_rec(b'L' * 120, 0xFFFFFFFF, 65535, 65535) + recipe_rec('Nul', 0, 10, 10) + b'\x07' * 77
    yield 'lying-records', entry('recipe.idx', lying) + entry('recipe.rcp', b'abc\x00defghijklmnop\x00qrstu')
    yield 'not-plain-files', entry('recipe.idx', bytes([TO_VICTIM]), LINK) + entry('recipe.rcp', kind=DIRECTORY)
    yield 'regress-temporary-name-link', entry('recipe.idx', counted) + entry('recipe.rcp', two_rcp) + \
        entry('recipe.new', bytes([TO_VICTIM]), LINK)


def recipe_text_seeds():
    yield 'blocks', b'Pancakes\r\n\r\n2 eggs\r\nmilk\r\n\r\nMix.\r\n\r\n'
    yield 'lf-utf8-bom', b'\xef\xbb\xbfCr\xc3\xa8me br\xc3\xbbl\xc3\xa9e\n\n4 eggs\n\xe2\x82\xac 2 of cream\n\nBake. \xf0\x9f\x8d\xae\n'
    yield 'cp1252-cr-cr-lf', b'Cr\xe8me\r\n\r\n4 eggs\r\n\r\nBake.\r\r\n\r\n'
    yield 'no-blank-title', b'x' * 300 + b'\r\n\r\nafter\r\n\r\nlast'
    yield 'nul-and-long', b'Title\x00hidden\r\n\r\n' + b'i' * 2100 + b'\r\n\r\n' + b'd\r\n' * 1500


def fixture(name):
    with open(os.path.join(HERE, '..', 'tests', 'exchange', 'fixtures', name), 'rb') as f:
        return f.read()


def mealmaster_seeds():
    for name in ('digest_cp437.mmf', 'portugues_cp850.mmf', 'anymeal_utf8.mmf', 'quotes_windows1252.mmf'):
        yield name.split('.')[0], fixture(name)
    item = lambda a, u, t: (' ' * (7 - len(a)) + a + ' ' + u.ljust(2) + ' ' + t).encode()
    head = b'MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n      Title: T\r\n Categories: C\r\n\r\n'
    yield 'two-columns', head + item('1', 'c', 'a').ljust(41) + item('', '', '-b') + b'\r\n\r\n  x\r\nMMMMM\r\n'
    yield 'exported-escapes', b'Zestory export, Windows-1252 (~XX: the byte XX; a ~ ending a line: nothing)\r\n\r\n' + \
        head + b'           ~2D~0D~\r\n\r\n  ~\r\n\r\nMMMMM\r\n'
    yield 'cut-and-nul', head + item('1', '', 'e\x00gg') + b'\r\n\r\n  ' + b'y' * 5000


def exchange_text_seeds():
    yield 'pancakes', fixture('pancakes.txt')
    yield 'cp437', b'Cr\x8ame\n\n2 \xab c\n\nBake at 350\xf8F.\n'
    yield 'utf8-bom', b'\xef\xbb\xbfTitle\r\n\r\n\xe2\x85\x93 cup\r\n\r\n\xf0\x9f\x8d\xae\r\n'


FIXTURES = os.path.join(HERE, '..', 'tests', 'exchange', 'fixtures')


def fixtures(*extensions):
    """The exchange readers' test fixtures (our own small files), named after themselves."""
    for name in sorted(os.listdir(FIXTURES)):
        if name.endswith(extensions):
            with open(os.path.join(FIXTURES, name), 'rb') as f:
                yield name.rsplit('.', 1)[0].replace('_', '-'), f.read()


def mastercook_text_seeds():
    yield from fixtures('.mxp')
    yield 'header-only', b'*  Exported from  MasterCook  *\r\n'
    yield 'nul-in-table', (b'* Exported from MasterCook *\nT\n\n  Amount  Measure       Ingredient\n'
                           b'--------  ------------  ----------\n  1\x00      cup           flour\n\n- - - - -\nA: b\n')


def mastercook_xml_seeds():
    yield from fixtures('.mx2')
    yield 'broken-tags', b'<mx2><RcpE name="a" author="b"c"><IngR name=\'x\' qty=1><![CDATA[<RcpE'
    yield 'nested', b'<mx2><RcpE name="N">' + b'<DirS>' * 200 + b'<DirT>x</DirT></RcpE></mx2>'


def mastercook_zip_seeds():
    yield from fixtures('.mz2')
    # The same bytes are also tried as a member's XML.
    yield 'member-xml', b'<mx2><RcpE name="Z"><IngR name="z" qty="1"/><DirS><DirT>Zip.</DirT></DirS></RcpE></mx2>'


def jsonld_seeds():
    yield from fixtures('.json', '.html')
    yield 'deep', b'[' * 300 + b']' * 300
    yield 'escapes', b'{"@type":"Recipe","name":"\\ud83c\\udf70 \\u0000 \\x","recipeInstructions":"a\nb\t<br/>&amp;nbsp;"}'


SEEDS = {
    'category_index': category_index_seeds,
    'recipe_index': recipe_index_seeds,
    'category_export': category_export_seeds,
    'recipe_export': recipe_export_seeds,
    'recipe_text': recipe_text_seeds,
    'mealmaster': mealmaster_seeds,
    'exchange_text': exchange_text_seeds,
    'mastercook_text': mastercook_text_seeds,
    'mastercook_xml': mastercook_xml_seeds,
    'mastercook_zip': mastercook_zip_seeds,
    'jsonld': jsonld_seeds,
}

if __name__ == '__main__':
    for target, seeds in SEEDS.items():
        directory = os.path.join(HERE, 'corpus', target)
        os.makedirs(directory, exist_ok=True)
        for name, data in seeds():
            name = name if name.startswith('regress-') else 'seed-' + name
            with open(os.path.join(directory, name), 'wb') as f:
                f.write(data)
    sys.exit(0)
