#!/usr/bin/env python3
"""Hyphenation oracle: an independent Liang over the same TeX pattern files,
written from the published rules, against the engine's hyphenate_word on every
word of a word list (and the stems of a Hunspell dictionary).

usage: hyphenation_oracle.py TOOL PATTERN_DIR WORDLIST [WORDLIST...]
A Hunspell .dic contributes the part of each line before "/" (its first line,
the count, is skipped). Exits 1 on the first disagreement, listing up to 20.
"""
import subprocess
import sys


def section_tokens(text, marker):
    tokens, inside = [], False
    for line in text.split('\n'):
        if line.endswith('\r'):
            line = line[:-1]
        line = line.split('%', 1)[0]
        if not inside:
            at = line.find(marker)
            if at < 0:
                continue
            inside, line = True, line[at + len(marker):]
        for token in line.split():
            if token == '}':
                return tokens
            if token.endswith('}'):
                tokens.append(token[:-1])
                return tokens
            tokens.append(token)
    return tokens


class Patterns:
    def __init__(self, text, left, right):
        self.left, self.right = left, right
        self.patterns, self.longest = {}, 0
        for token in section_tokens(text, '\\patterns{'):
            key, values = '', [0]
            for c in token:
                if '0' <= c <= '9':
                    values[-1] = int(c)
                else:
                    key += c
                    values.append(0)
            if key:
                self.patterns[key] = values
                self.longest = max(self.longest, len(key))
        self.exceptions = {}
        for token in section_tokens(text, '\\hyphenation{'):
            word, positions = '', []
            for c in token:
                if c == '-':
                    positions.append(len(word))
                else:
                    word += c
            if word:
                self.exceptions[word.lower()] = positions

    def hyphenate(self, lower):
        n = len(lower)
        if lower in self.exceptions:
            return [p for p in self.exceptions[lower] if p >= self.left and n - p >= self.right]
        framed = '.' + lower + '.'
        values = [0] * (len(framed) + 1)
        for i in range(len(framed)):
            for j in range(i + 1, min(len(framed), i + self.longest) + 1):
                points = self.patterns.get(framed[i:j])
                if points:
                    for k, q in enumerate(points):
                        values[i + k] = max(values[i + k], q)
        return [p for p in range(max(self.left, 1), n - self.right + 1) if values[p + 1] % 2 == 1]


def is_upper(c):
    if c < '\x80':
        return 'A' <= c <= 'Z'
    return c >= '\u00c0' and c.isupper()


def is_lower(c):
    if c < '\x80':
        return 'a' <= c <= 'z'
    return c >= '\u00aa' and c.islower()


def oracle(word, english, russian, caps):
    if caps and any(is_upper(c) for c in word) and not any(is_lower(c) for c in word):
        return []
    if not word:
        return []
    ascii_word = all(c.isascii() and c.isalpha() for c in word)
    cyrillic_word = all('\u0400' <= c <= '\u04ff' and c.isalpha() for c in word)
    if not ascii_word and not cyrillic_word:
        return []
    patterns = english if ascii_word else russian
    if len(word) < patterns.left + patterns.right:
        return []
    lower = word.lower()
    if len(lower) != len(word):
        return []
    return patterns.hyphenate(lower)


def read_words(path):
    words = []
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    if path.endswith('.dic'):
        lines = [line.split('/', 1)[0] for line in lines[1:]]
    for line in lines:
        line = line.strip()
        if line:
            words.append(line)
    return words


def main():
    tool, pattern_dir, lists = sys.argv[1], sys.argv[2], sys.argv[3:]
    english = Patterns(open(pattern_dir + '/hyph-en-us.tex', encoding='utf-8').read(), 2, 3)
    russian = Patterns(open(pattern_dir + '/hyph-ru.tex', encoding='utf-8').read(), 2, 2)
    words = []
    for path in lists:
        words += read_words(path)
    failures = []
    for caps in (False, True):
        args = [tool] + (['caps'] if caps else [])
        out = subprocess.run(args, input='\n'.join(words) + '\n', capture_output=True, text=True, check=True).stdout
        got = out.split('\n')
        for i, word in enumerate(words):
            expected = ' '.join(str(p) for p in oracle(word, english, russian, caps))
            if got[i] != expected:
                failures.append((caps, word, expected, got[i]))
    print(f'{len(words)} words, {len(failures)} disagreements')
    for caps, word, expected, actual in failures[:20]:
        print(f'caps={caps} {word!r}: oracle [{expected}] engine [{actual}]')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
