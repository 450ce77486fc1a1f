#!/usr/bin/env python3
"""The 54 levels of Bubble Grove as drawn maps; writes data/levels/levelN.xml.

A board is drawn row by row from the top, one token per cell: odd rows have 9 cells and even rows 8 (drawn
half a ball to the right). Tokens:

    .  empty            1-6  ball1-ball6 (plain colours)
    b  bomb (ball7)     s  line sweeper (ball8)   w  sandstone (ball9)   c  chameleon (ball10)
    k  whirlpool sink (ball11)   t  steel (ball12)   d  wooden crate (ball13)   l  laser (ball14)
    q  wobbly colour (ball15)    f  fireball (ball16)      a  water laser (ball17)   r  burning ball (ball18)

A puzzle's `rings` map uses the same tokens for its holders. An arcade level draws only what hangs below its
six generated rows: its map starts at row 7.

    python3 tools/level_design/level_maps.py            # writes every level
    python3 tools/level_design/level_maps.py 3 5 7      # writes these
    python3 tools/level_design/level_maps.py --out DIR  # somewhere else
"""
import os
import sys

CODES = {
    '1': 'ball1', '2': 'ball2', '3': 'ball3', '4': 'ball4', '5': 'ball5', '6': 'ball6',
    'b': 'ball7', 's': 'ball8', 'w': 'ball9', 'c': 'ball10', 'k': 'ball11', 't': 'ball12',
    'd': 'ball13', 'l': 'ball14', 'q': 'ball15', 'f': 'ball16', 'a': 'ball17', 'r': 'ball18',
}
INF = 'infinite'
LEVELS = {}


def cells(drawing, first_row=1):
    """(kind, x, y) for every ball of a drawing."""
    out = []
    rows = [r for r in drawing.strip('\n').split('\n') if r.strip()]
    for i, row in enumerate(rows):
        y = first_row + i
        tokens = row.split()
        width = 9 if y % 2 else 8
        if len(tokens) > width:
            raise SystemExit(f'row {y} has {len(tokens)} cells, at most {width}: {row!r}')
        for x, t in enumerate(tokens, start=1):
            if t == '.':
                continue
            if t not in CODES:
                raise SystemExit(f'unknown token {t!r} in row {y}')
            out.append((CODES[t], x, y))
    return out


def puzzle(n, board, stock, rings=None, note=''):
    LEVELS[n] = dict(kind='puzzle2' if rings else 'puzzle1', board=board, stock=stock, rings=rings, note=note)


def arcade(n, colours, below='', interval=-1, target=0, note=''):
    LEVELS[n] = dict(kind='arcade', colours=colours, below=below, interval=interval, target=target, note=note)


def xml_of(n, lv):
    lines = ['<level>']
    if lv['note']:
        lines.append(f'  <!-- {lv["note"]} -->')
    if lv['kind'] == 'arcade':
        use = ','.join(CODES[c] for c in lv['colours'])
        lines.append(f'  <config levleType="arcade" useBalls="{use}" scoresRequired="{lv["target"]}" '
                     f'shootsIntervalRowsPopup="{lv["interval"]}"/>')
        for kind, x, y in cells(lv['below'], first_row=7) if lv['below'] else []:
            lines.append(f'  <ball type="{kind}" xPos="{x}" yPos="{y}"/>')
    else:
        lines.append(f'  <config levleType="{lv["kind"]}"/>')
        for kind, x, y in cells(lv['board']):
            lines.append(f'  <ball type="{kind}" xPos="{x}" yPos="{y}"/>')
        for kind, x, y in cells(lv['rings']) if lv['rings'] else []:
            lines.append(f'  <holder type="{kind}" xPos="{x}" yPos="{y}"/>')
        for token, amount in lv['stock']:
            lines.append(f'  <inventarBall type="{CODES[token]}" ammount="{amount}"/>')
    lines.append('</level>')
    return '\n'.join(lines) + '\n'


# ---------------------------------------------------------------------------------------------------------
# World 1, the Meadow: aiming, bursting, falling; the book and its queue; rings; the walls.

arcade(1, '123', note='Aim, shoot, burst three of a kind: three colours, no new rows.')

arcade(2, '123', below='''
 . . 1 1 . 2 2 . .
  3 3 . . . . 1 1
 2 3 . . . . . 3 2
''', note='Three colours again, a little more hanging below.')

puzzle(3, '''
 . 1 1 . . . 2 2 .
  . 3 . . . . 5 .
 . 4 5 . . . 3 4 .
''', stock=[('1', 2), ('2', 2), ('3', 1), ('4', 1), ('5', 1)],
    note='The book: each cluster hangs from a pair; pick the two colours that hold them up.')

arcade(4, '1234', note='Four colours.')

puzzle(5, '''
 1 1 2 2 3 3 4 4 .
  . . . . . . . .
''', rings='''
 . . . . . . . . .
  . 3 . . . 1 . .
 . . . . . 4 . . .
''', stock=[('1', 2), ('2', 2), ('3', 2), ('4', 2)],
    note='Rings: cover each faded ring with a ball of its colour; the lowest hangs from the one above it.')

arcade(6, '1234', below='''
 2 2 . 3 3 . 4 4 .
  . 1 1 . . 2 2 .
 . . 3 . . . 4 . .
''', note='Four colours and a fringe below.')

puzzle(7, '''
 3 3 4 4 5 5 2 2 2
  5 . . . . . . .
 4 1 . . . . . . .
  2 1 . . . . . .
 5 . . . . . . . .
  4 . . . . . . .
 2 . . . . . . . .
  4 2 4 . . . . .
''', stock=[('1', 2), ('2', 2), ('3', 2), ('4', 2), ('5', 2)],
    note='Off the walls: what holds the left side up hides behind a ledge; bounce a ball in.')


arcade(8, '12345', note='Five colours.')

puzzle(9, '''
 4 4 2 2 1 3 3 5 5
  . 4 2 1 1 3 5 .
 . . 5 3 . 4 2 . .
  . 3 4 . . 2 1 .
 . 2 . . . . 5 4 .
''', stock=[('1', 1), ('2', 2), ('3', 2), ('4', 2), ('5', 2)],
    note='Steady now: the middle holds everything; hold the aim still to lock it.')


# ---------------------------------------------------------------------------------------------------------
# World 2, the Orchard: specials on the board, the blocks, the chameleon, the laser, the fireball.

arcade(10, '12345', below='''
 . 5 5 . 1 . 2 2 .
''', note='The orchard: five colours and a little fringe.')

puzzle(11, '''
 1 1 2 2 3 3 4 4 1
  2 3 3 4 4 1 1 2
 3 4 4 1 1 2 2 3 3
  4 1 1 2 2 3 3 4
 1 2 3 3 4 4 1 1 2
  3 1 1 4 2 2 3 .
 . b 3 . . 1 s . .
''', stock=[('1', 3), ('2', 3), ('3', 3), ('4', 3)],
    note='Hit the bomb and the sweeper to collect them, then shoot them where they do the most.')

arcade(12, '12345', below='''
 3 3 . 4 4 . 5 5 .
  . 1 1 . . 2 2 .
''', note='Five colours, two rows of fringe.')

puzzle(13, '''
 t t t t t t t t t
  1 1 . 2 2 . 3 3
 . . . . . . t t t
  . . . . . . . .
 . . . . . . . . .
  . w . . . . . .
''', stock=[('c', 1), ('3', 1), ('1', 1)],
    note='Stone holds, wood bounces, the chameleon bursts both pairs at once.')

arcade(14, '123456', note='All six colours.')

puzzle(15, '''
 1 1 . . 4 . . 2 2
  . . . . 4 . . .
 . . . 1 3 2 . . .
  . . 2 1 3 . . .
 . . 3 2 1 3 2 . .
  . 1 2 3 2 1 . .
 . . . 3 1 . . . .
''', stock=[('l', 1), ('1', 1), ('2', 1)],
    note='The laser burns a straight path: cut the neck and the whole tangle falls.')

arcade(16, '123456', below='''
 6 6 . 1 1 . 2 2 .
''', note='Six colours and a fringe.')

puzzle(17, '''
 3 3 . 4 . . . 5 5
  . . . 1 . . . .
 . . . . 2 . . . .
  . . . . 1 2 . .
 . . . . 2 1 2 . .
  . . . . 1 2 1 .
''', stock=[('f', 2), ('3', 1), ('5', 1)],
    note='The fireball burns the ball it hits: burn the one that holds the rest.')


arcade(18, '123456', below='''
 . 3 3 . 4 4 . 5 5
  6 . . 1 1 . . 2
 2 . . 3 . 4 . . 6
''', note='Six colours, three rows of fringe.')

puzzle(19, '''
 1 1 2 2 3 3 4 4 5
  2 3 3 4 4 5 5 1
 3 4 w 5 1 w 2 3 3
  4 5 . . . . 3 4
 5 . . . . . . 4 .
''', rings='''
 . . . . . . . . .
  . . . . . . . .
 . . . . . . . . .
  . . 1 . . 2 . .
 . . . . . . . . .
''', stock=[('1', 2), ('2', 2), ('3', 2), ('4', 2), ('5', 2), ('b', 1)],
    note='Rings under the wood: reach them round the blocks.')

arcade(20, '123456', below='''
 1 1 2 2 . 3 3 4 4
  5 . . 6 6 . . 5
''', note='The lake: a long fringe.')

puzzle(21, '''
 1 1 . d d d d . 2
  3 4 d 5 4 d 3 2
 4 5 3 d 3 d 5 . .
  . . 4 . 5 . . .
 . . . . . . . . .
''', stock=[('f', 1), ('1', 1), ('2', 1), ('4', 2), ('5', 2)],
    note='Dry wood: one fireball beside the pile sets it alight and burns all around it.')

arcade(22, '123456', below='''
 4 4 . 5 5 . 6 6 .
  1 1 . 2 2 . 3 3
 . 4 . . 5 . . 6 .
''', note='Three rows of fringe.')

puzzle(23, '''
 r 1 1 r 2 2 r 3 3
  1 4 r 2 4 r 3 4
 5 4 . 5 4 . 5 4 .
  5 . . 5 . . 5 .
''', stock=[('1', 2), ('2', 2), ('3', 2), ('4', 3), ('5', 3)],
    note='Fire: a ball that lands beside a burning one without a burst goes up in smoke.')

arcade(24, '123456', below='''
 2 2 3 3 4 4 5 5 6
  6 1 1 . . 2 2 3
 . 6 4 . . . 5 1 .
''', note='A deep fringe.')

puzzle(25, '''
 1 1 . r r r . 3 3
  . . r r r r . .
 1 1 r . . r 2 2 .
  2 2 . . . . 3 3
 3 3 . . . . . 1 1
''', stock=[('a', 1), ('1', 1), ('2', 1), ('3', 1)],
    note='Water puts the fire out, and what only the fire held falls with it; the pairs at the top hang on.')

arcade(26, '123456', below='''
 5 5 6 6 1 1 2 2 3
  3 4 4 . . 5 5 6
 2 6 . 1 1 . 2 4 .
  . 3 . . . . 5 .
''', note='A deep fringe, fuller, with two drops hanging lower.')

puzzle(27, '''
 1 2 2 3 3 4 4 5 5
  1 2 2 3 3 4 4 5
 t 1 2 b 3 3 s 4 t
  1 1 2 2 3 3 4 4
 5 1 1 2 c 3 3 4 4
  5 1 1 2 2 3 3 4
 w 5 1 . . . . 3 w
  . . . w . . . .
''', stock=[('1', INF), ('2', INF), ('3', INF), ('4', INF), ('5', INF), ('l', 1)],
    note='The lake: every trick so far on one board, the colours woven in broad bands.')

arcade(28, '123456', below='''
 1 1 2 2 3 3 4 4 5
  5 6 6 1 1 2 2 3
 3 4 4 5 5 6 6 1 1
  2 2 3 3 4 4 5 5
''', note='Autumn hills: a full fringe, four rows of pairs.')

puzzle(29, '''
 . . . 1 2 1 . . .
  . . 3 2 2 3 . .
 . 4 3 5 1 5 3 4 .
  4 4 1 c 3 1 5 5
 2 2 4 3 2 3 4 1 1
  2 3 3 4 4 5 5 1
 1 . 2 5 b 5 2 . 1
  . . 1 . . . . .
''', stock=[('1', 3), ('2', 3), ('3', 3), ('4', 3), ('5', 3)],
    note='The old tree: a chameleon and a bomb in its branches; its boughs grow in pairs.')

arcade(30, '123456', below='''
 1 2 3 4 5 6 1 2 3
  4 5 6 1 2 3 4 5
 6 . 2 . 4 . 6 . 2
''', note='A fringe of single colours side by side: no pairs to start from.')

puzzle(31, '''
 1 2 3 4 5 4 3 2 1
  2 3 4 5 5 4 3 2
 3 4 . . . 2 . 4 3
''', rings='''
 . . . . . . . . .
  . . . 1 . . . .
 . . 2 . 3 . . . .
''', stock=[('5', 1), ('1', 1), ('2', 1), ('3', 1)],
    note='A ring under a ball: clear it first, then cover it; do not let a ring ball burst.')

arcade(32, '123456', below='''
 1 2 3 4 5 6 1 2 3
  4 5 6 1 2 3 4 5
 6 . 2 . 4 . 6 . 2
  1 . . . . . . 3
 5 . . . . . . . 4
''', note='Singles down to the walls, close to the line: quick or not at all.')

puzzle(33, '''
 t 1 2 3 . 3 2 1 t
  1 2 3 . . 3 2 .
 t t t . . . t t t
  3 4 1 . . 1 4 .
''', stock=[('s', 3), ('1', 1), ('2', 1), ('3', 1), ('4', 1)],
    note='Rows between stone: land a sweeper in each gap.')

arcade(34, '123456', below='''
 1 2 3 4 5 6 1 2 3
  4 5 6 1 2 3 4 5
 6 1 2 . 4 . 6 1 2
  . 3 . . . . . 5
''', note='Three deep rows of single colours.')

puzzle(35, '''
 q 1 q 2 q 1 q 2 q
  1 q 2 q 1 q 2 q
 2 2 q 1 1 q 2 2 .
  . 1 . q q . 1 .
''', stock=[('q', 4), ('1', 3), ('2', 3)],
    note='Wobbly balls are just a colour of their own.')

arcade(36, '123456q', below='''
 q 1 2 3 4 5 6 q 1
  2 3 q 4 5 6 1 2
 3 4 5 6 q 1 2 3 4
  . 5 . . 6 . . q
 . . 1 . . . . . .
''', note='Wobbly balls in the deal: seven colours, singles four rows deep and one drop near the line.')

arcade(37, '12', interval=8, note='New rows every eight shots; fewer when the board is nearly empty.')

arcade(38, '1234', interval=10, note='The crystal cave: rows keep coming.')

arcade(39, '1234', interval=5, target=200, note='Count to 200: every ball cleared counts.')

arcade(40, '12345', interval=10, note='Five colours and new rows.')

puzzle(41, '''
 1 1 . . 2 2 . . 3
  . . . . . . . 3
 . . . . . . . . .
  . k . . k . . k
''', stock=[('1', 1), ('2', 1), ('3', 1)],
    note='Whirlpools swallow any shot that touches them: aim round them.')

arcade(42, '12345', interval=9, note='Five colours, new rows every nine shots.')

puzzle(43, '''
 t . . . t . . . t
  t . . . . . . t
 . t 1 2 3 1 2 t .
  . t 3 1 2 3 t .
 . . w 2 3 1 w . .
''', stock=[('l', 2), ('1', 2), ('2', 2), ('3', 2)],
    note='A laser cuts stone but stops at wood.')

arcade(44, '12345', interval=7, note='Five colours, new rows every seven shots.')

puzzle(45, '''
 1 1 2 2 k 3 3 4 4
  2 2 1 k k 4 2 3
 3 4 . . . . . 1 2
  4 b . . . . . 1
 . . . . . . . . .
  . w . . . . w .
''', stock=[('l', 1), ('1', 2), ('2', 2), ('3', 2), ('4', 2)],
    note='Crystal cave: whirlpools in the middle, wood below; the left side hangs in pairs.')

arcade(46, '123456', interval=11, note='The night sky: six colours, new rows.')

puzzle(47, '''
 1 2 3 4 5 6 1 2 3
  2 3 4 5 6 1 2 3
 t 4 5 6 d 2 3 4 t
  4 5 6 d d 3 4 5
 5 6 1 2 d 4 5 6 1
  s 2 1 4 3 6 5 b
 . . 3 . . . 5 . .
''', stock=[('1', 3), ('2', 3), ('3', 3), ('4', 3), ('5', 3), ('6', 3), ('f', 1)],
    note='Night sky: six colours, dry wood in the middle; the lowest row breaks the stripes into pairs.')

arcade(48, '12345q', interval=10, note='Wobbly balls and new rows.')

puzzle(49, '''
 r r 1 1 r 2 2 r r
  r 3 3 r r 4 4 r
 1 r . . . . . r 2
  . . . d d . . .
 . . . r . r . . .
''', stock=[('a', 1), ('f', 1), ('1', 1), ('2', 1), ('3', 1), ('4', 1)],
    note='Fire and water: two embers hang under the dry wood and guard the middle.')

arcade(50, '123456', interval=9, note='New rows every nine shots.')

puzzle(51, '''
 1 2 3 4 5 6 5 4 3
  2 3 4 5 6 5 4 3
 3 4 w 6 . 6 w 4 3
''', rings='''
 . . . . . . . . .
  . . . . . . . .
 . . . . 1 . . . .
  . . 2 . . 3 . .
''', stock=[('1', 1), ('2', 1), ('3', 1), ('b', 1), ('6', 2)],
    note='Rings in the starlight.')

arcade(52, '123456', interval=8, note='New rows every eight shots.')

arcade(53, '123', interval=3, target=200, note='The timer bottle: clear balls to keep it filling.')

arcade(54, '123456', interval=8, below='''
 1 1 . 2 2 . 3 3 .
''', note='The last grove: six colours, a fringe from the start, rows every eight shots.')

def main(argv):
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    out = os.path.join(root, 'data', 'levels')
    if argv[:1] == ['--out']:
        out, argv = argv[1], argv[2:]
    wanted = [int(a) for a in argv] or sorted(LEVELS)
    for n in wanted:
        if n not in LEVELS:
            raise SystemExit(f'level {n} is not drawn')
        with open(os.path.join(out, f'level{n}.xml'), 'w') as f:
            f.write(xml_of(n, LEVELS[n]))
    print(f'wrote {len(wanted)} level(s) to {out}')


if __name__ == '__main__':
    main(sys.argv[1:])
