#!/usr/bin/env python3
"""Tidies the translation sources after lupdate (update-translations.sh):
- every unfinished entry of the English files gets its source text (the
  English files translate each text into itself);
- a text that presenter_common shows in the same context is kept only in
  common_<language>.ts, so that it is translated once for every program."""
import os
import sys
import xml.etree.ElementTree as ET

PROGRAMS = ('pictor', 'scrivo', 'quiz')
LANGUAGES = ('en', 'zh_CN', 'zh_TW')


def keys(tree):
    return {(context.findtext('name'), message.findtext('source'))
            for context in tree.getroot().iter('context') for message in context.iter('message')}


def fill_english(tree):
    changed = False
    for message in tree.iter('message'):
        translation = message.find('translation')
        if translation is None or translation.get('type') != 'unfinished':
            continue
        translation.text = message.findtext('source')
        del translation.attrib['type']
        changed = True
    return changed


def drop_shared(tree, shared):
    changed = False
    root = tree.getroot()
    for context in list(root.iter('context')):
        name = context.findtext('name')
        for message in list(context.iter('message')):
            if (name, message.findtext('source')) in shared:
                context.remove(message)
                changed = True
        if context.find('message') is None:
            root.remove(context)
    return changed


def write(tree, path):
    with open(path, 'wb') as out:
        out.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(out, encoding='utf-8', xml_declaration=False)
        out.write(b'\n')


def main(folder):
    for language in LANGUAGES:
        common_path = os.path.join(folder, 'common_%s.ts' % language)
        common = ET.parse(common_path)
        if language == 'en' and fill_english(common):
            write(common, common_path)
        shared = keys(common)
        for program in PROGRAMS:
            path = os.path.join(folder, '%s_%s.ts' % (program, language))
            if not os.path.exists(path):
                continue
            tree = ET.parse(path)
            changed = drop_shared(tree, shared)
            if language == 'en':
                changed = fill_english(tree) or changed
            if changed:
                write(tree, path)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
