#!/usr/bin/env python3
"""Writes the whole picture set: resources/pictures/<list>/<index>.svg and a manifest per list.

Run it after changing a drawing; the SVGs it writes are committed and compiled into the
program. Every list holds pictures of one size; indexes are 1-based as the controls use them.
"""
import math
import os
import re
import shutil

from draw import (FAM, INK, PAPER, VAR, arc_pts, arrow, circle, dark, ellipse, g, line, mirror, mix, n, p_badge_check,
                  p_badge_cross, p_bits, p_book, p_brick, p_car, p_check, p_cross, p_die, p_disk, p_display, p_finish,
                  p_flag, p_folder, p_gamepad, p_gauge, p_gear, p_globe, p_keypad, p_lamp, p_loop, p_mic, p_monitor,
                  p_notes, p_page, p_play, p_plug, p_power, p_question_block, p_remote, p_sheet, p_speaker,
                  p_stop, p_stopwatch, p_sun, p_tally, p_touch, p_wave, p_wrench, path, place, poly, quad, rect, svg,
                  sym_compare, sym_operator, tint, token)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'resources', 'pictures'))

LISTS = {}  # name -> (width, height, [(body, shows, used_by)])


def add(name, size, body, shows, used_by=''):
    LISTS.setdefault(name, (size[0], size[1], []))[2].append((body, shows, used_by))


VARNAME = {1: 'Var. Roja', 2: 'Var. Azul', 3: 'Var. Verde', 4: 'Var. Rosa', 5: 'Var. Naranja'}
BLOCK = (95, 119)

# ---------------------------------------------------------------------------
# Pictograms that appear in several lists
# ---------------------------------------------------------------------------


def p_motor(k):
    """Motor actions 1..8: forward, backward, turn left, turn right, spin anticlockwise, spin clockwise,
    recorded path, motors off."""
    white = PAPER
    if k == 1:
        return p_car() + arrow([(50, 72), (50, 14)], white, 10, outline=INK)
    if k == 2:
        return p_car() + arrow([(50, 24), (50, 86)], white, 10, outline=INK)
    if k == 3:
        return p_car() + arrow(quad((58, 80), (58, 34), (22, 34)), white, 10, 20, outline=INK)
    if k == 4:
        return mirror(p_motor(3))
    if k == 5:
        return p_car() + arrow(arc_pts(50, 50, 29, -25, 205, 30), white, 9, 17, outline=INK)
    if k == 6:
        return mirror(p_motor(5))
    if k == 7:
        pts = [(16, 84), (16, 60), (44, 46), (44, 28), (72, 28)]
        return ''.join([
            rect(8, 76, 16, 16, 2, '#D32F2F', INK, 3),
            poly(pts[:-1], None, INK, 11, closed=False),
            arrow(pts[-2:], INK, 11),
            poly(pts[:-1], None, '#FFEB3B', 5, closed=False, extra=' stroke-dasharray="7,6"'),
            g(p_car(), 52, 44, 0.44),
        ])
    return p_car('#CFD8DC') + p_stop(27, 50, 47)


def p_pc_out():
    """Something sent to the PC: an arrow into the screen."""
    return g(p_monitor(), 18, 0, 0.82) + arrow([(4, 86), (30, 56)], INK, 8)


def p_pc_text():
    return g(p_monitor(), 18, 0, 0.82) + ''.join(
        line(34, y, x, y, INK, 5) for y, x in ((26, 76), (36, 70), (46, 74))) + arrow([(4, 86), (30, 56)], INK, 8)


def p_envelope():
    return rect(10, 24, 80, 54, 6, '#FFF59D', INK, 5) + poly([(10, 26), (50, 56), (90, 26)], None, INK, 5, closed=False)


def p_pc_in():
    """Something coming from the PC: an envelope leaving the screen."""
    return g(p_monitor(), 0, 0, 0.82) + g(p_envelope(), 50, 50, 0.5)


def p_toggle(state):
    """A switch: 1 on, 2 off, 3 halfway (the mark of a kind the editor does not produce)."""
    track = {1: '#43A047', 2: '#9E9E9E', 3: '#FFB300'}[state]
    kx = {1: 72, 2: 28, 3: 50}[state]
    extra = ''
    if state == 1:
        extra = line(28, 38, 28, 62, PAPER, 7)
    elif state == 2:
        extra = circle(72, 50, 11, None, PAPER, 6)
    return rect(6, 26, 88, 48, 24, track, INK, 5) + extra + circle(kx, 50, 19, PAPER, INK, 5)


def p_until(color=INK):
    return arrow([(12, 50), (70, 50)], color, 9) + line(84, 16, 84, 84, color, 10)


def p_tone_vars():
    return ''.join(token(4 + 24 * i, 40, 20, 36, v, 2) for i, v in enumerate((4, 5, 2, 3))) + \
        p_wave(INK, 6, 6, 94, 20, 12, 2)


def p_hexagon(color):
    return poly([(22, 14), (78, 14), (96, 50), (78, 86), (22, 86), (4, 50)], tint(color, 0.7), dark(color, 0.3), 6)


def p_sensor(k):
    """Condition devices 1..5: light, touch, remote control, sound, PC message."""
    return [p_sun, p_touch, p_remote, p_mic, p_pc_in][k - 1]()


# ---------------------------------------------------------------------------
# Block pictures, 95 x 119. Regions (so that layers never hide each other):
#   device badge  x 8..87,  y 6..50   (outputs, inputs)
#   operand       x 20..75, y 54..94  (outputs: source; inputs and loads: destination)
#   tag slot      x 8..87,  y 93..115 (frame 2, under a caption)
# Captions (labels drawn over the pictures) stay clear of marks.
# ---------------------------------------------------------------------------

FRAME_INK = '#3A3A3A'


def frame_body(fill=None, stroke=FRAME_INK, sw=2.5):
    return ''.join([
        rect(3.5, 3.5, 88, 112, 9, fill, stroke, sw),
        poly([(91.5, 53), (95, 59.5), (91.5, 66)], stroke),
    ])


def tag_slot(fill='#E9EEF1', stroke='#90A4AE'):
    return rect(8, 93, 79, 21, 5, fill, stroke, 1.5)


def badge(color, y0=6, y1=50):
    return rect(8, y0, 79, y1 - y0, 8, tint(color, 0.68), color, 3)


def block_frames():
    L = 'imlstGrafosFrame'
    add(L, BLOCK, frame_body(), 'Plain frame ("Proceso"): outline only, open inside',
        'motor turns, spins and path; most outputs; all inputs; time waits; calculations')
    add(L, BLOCK, frame_body() + tag_slot(), 'Frame with a value tag slot at the bottom',
        'motors on and off (motor set), constant tone (frequency), LED selection')
    esp = FAM['esperas']
    wait = frame_body(tint(esp, 0.86), dark(esp, 0.1), 3)
    add(L, BLOCK, wait + place(p_loop(dark(esp, 0.2), 10), 33, 84, 30),
        'Wait-while frame ("Mientras"): brown, a loop at the bottom', 'condition waits, Variant 12')
    add(L, BLOCK, wait + place(p_until(dark(esp, 0.2)), 33, 86, 28),
        'Wait-until frame ("Hasta"): brown, an arrow stopping at a bar', 'condition waits, Variant 13')
    dec = FAM['decisiones']

    def decision(mark):
        return ''.join([
            poly([(20, 5), (75, 5), (92, 38), (75, 72), (20, 72), (3, 38)], tint(dec, 0.84), dark(dec, 0.25), 3),
            arrow([(30, 72), (30, 93)], dark(dec, 0.25), 3.5, 9),
            rect(12, 94, 66, 22, 5, tint(dec, 0.62), dark(dec, 0.25), 1.5),
            place(p_flag('#F9A825'), 77, 96, 18),
            place(mark, 36, 75, 16),
        ])

    add(L, BLOCK, decision(p_badge_check()), 'Decision frame ("Decision"): jumps to the label when true',
        'Type 15 (decisions and repeat)')
    add(L, BLOCK, decision(p_badge_cross()), 'Inverted decision frame: jumps to the label when false',
        'Type 16 (inverted decisions and repeat)')


def block_motors():
    L = 'imlstGrafosMotores'
    names = ['forward', 'backward', 'turn left', 'turn right', 'spin anticlockwise', 'spin clockwise',
             'recorded path', 'motors off']
    for k in range(1, 9):
        body = badge(FAM['motores'], 6, 90) + place(p_motor(k), 8, 8, 80)
        add(L, BLOCK, body, 'Motors: ' + names[k - 1] + ' (teal)', 'Type 10, Subtype %d' % (k + 9))


def out_device(icon, x=24, size=44):
    return badge(FAM['salidas']) + place(icon, x, 6, size)


def block_outputs():
    L = 'imlstGrafosSalidas'
    sw = lambda s: place(p_toggle(s), 24, 54, 46)
    add(L, BLOCK, sw(1), 'Switch-on mark (green switch, in the operand region)', '11/10/12, 11/11/12')
    add(L, BLOCK, sw(2), 'Switch-off mark (grey switch)', '11/10/13, 11/11/13')
    add(L, BLOCK, sw(3), 'Mark of Variant 14 (switch halfway)', 'no kind the editor produces')
    add(L, BLOCK, out_device(p_lamp(True)), 'Light: a lit bulb on the amber device badge', '11/10')
    add(L, BLOCK, badge(FAM['salidas']) + place(p_display(), 50, 8, 38),
        'Display: the brick\'s three LEDs, right half of the badge (left half kept for the pattern caption)',
        '11/11 (also the constant pattern mark)')
    add(L, BLOCK, out_device(p_speaker(2)), 'Sound: a speaker', '11/12 from variables')
    add(L, BLOCK, out_device(p_speaker(1), 14) + place(p_badge_check(), 54, 12, 30), 'OK beep: speaker and a tick',
        '11/12/16')
    add(L, BLOCK, out_device(p_speaker(1), 14) + place(p_badge_cross(), 54, 12, 30), 'Error beep: speaker and a cross',
        '11/12/17')
    add(L, BLOCK, badge(FAM['salidas'], 6, 90) + place(p_notes(), 18, 12, 60) + place(p_speaker(1), 56, 56, 30),
        'Melody: notes', '11/12/14')
    add(L, BLOCK, badge(FAM['salidas'], 6, 88) + place(p_speaker(1), 8, 24, 42) +
        place(p_wave(INK, 10, 4, 96, 50, 30, 2), 46, 26, 38),
        'Constant tone: speaker and a steady wave (frequency in the tag below)', '11/12/11')
    add(L, BLOCK, out_device(p_pc_out(), 22, 46), 'Message to the PC: an arrow into the screen', '11/13')
    add(L, BLOCK, badge(FAM['salidas'], 6, 90) + place(p_pc_text(), 12, 14, 70),
        'Text to the PC: lines on the screen', '11/13/15')


def block_inputs():
    L = 'imlstGrafosEntradas'
    ent = FAM['entradas']
    items = [(p_sun, p_tally, 'light sensor, pulse count'), (p_sun, p_gauge, 'light sensor, intensity'),
             (p_touch, p_tally, 'touch sensor, pulse count'), (p_remote, p_tally, 'remote control, pulse count'),
             (p_remote, p_bits, 'remote control, data'), (p_mic, p_tally, 'microphone, pulse count'),
             (lambda: p_mic(), lambda: p_wave(INK, 9), 'microphone, frequency'),
             (lambda: p_monitor(), p_bits, 'data from the PC')]
    used = ['12/10/10', '12/10/11', '12/11/10', '12/12/10', '12/12/12', '12/13/10', '12/13/13', '12/14/12']
    for (dev, kind, what), u in zip(items, used):
        body = badge(ent) + place(dev(), 12, 7, 42) + rect(54, 12, 30, 32, 5, '#FBFBFB', ent, 2) + \
            place(kind(), 56, 15, 26)
        add(L, BLOCK, body, 'Input: ' + what + ' (violet badge, reading at the right)', u)


def block_waits():
    L = 'imlstGrafosEsperas'
    esp = FAM['esperas']
    slot = rect(8, 12, 36, 28, 6, None, esp, 2, ' stroke-dasharray="4,3"')

    def timebase(k):
        # k = 1 seconds, 2 tenths, 3 hundredths, 4 milliseconds: shorter units, thinner slice, more speed lines
        sweep = {1: 300, 2: 36, 3: 12, 4: 4}[k]
        cx, cy, r = 59, 66, 21
        a0, a1 = 90, 90 - sweep
        x0, y0 = cx + r * math.cos(math.radians(a0)), cy - r * math.sin(math.radians(a0))
        x1, y1 = cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1))
        large = 1 if sweep > 180 else 0
        wedge = path('M%s %s L%s %s A %s %s 0 %d 1 %s %s Z' % (n(cx), n(cy), n(x0), n(y0), r, r, large, n(x1), n(y1)),
                     tint(esp, 0.35))
        watch = [
            rect(54, 34, 10, 7, 2, esp, INK, 2), line(76, 48, 80, 44, INK, 4),
            circle(cx, cy, 25, '#FFF8E1', INK, 3.5), wedge,
            line(cx, cy, x1, y1, '#C62828', 3.5), circle(cx, cy, 3, INK),
        ]
        lines = ''.join(line(10, 58 + 8 * i, 28 - 3 * i, 58 + 8 * i, esp, 4) for i in range(k))
        return slot + ''.join(watch) + lines

    add(L, BLOCK, timebase(1), 'Time wait in seconds: stopwatch almost full, one speed line', '13/10')
    add(L, BLOCK, timebase(2), 'Time wait in tenths: a tenth slice, two speed lines', '13/11')
    for v in range(1, 6):
        add(L, BLOCK, token(11, 15, 30, 22, v), 'Time held in %s (fills the time slot)' % VARNAME[v],
            'time waits, Variant 11, Arg1 %d' % v)
    names = ['light', 'touch', 'remote control', 'sound', 'PC message']
    for k in range(1, 6):
        add(L, BLOCK, place(p_sensor(k), 20, 10, 56) if k != 5 else place(p_pc_in(), 20, 12, 58),
            'Wait condition: ' + names[k - 1], '13/%d with frame 3 or 4' % (k + 11))
    add(L, BLOCK, timebase(3), 'Time wait in hundredths: thin slice, three speed lines', '13/17')
    add(L, BLOCK, timebase(4), 'Time wait in milliseconds: a sliver, four speed lines', '13/18')


def op_badge(k):
    cal = FAM['calculo']
    return ''.join([
        circle(21, 54, 13, cal, dark(cal, 0.35), 2),
        place(sym_operator(k, PAPER, 12), 11, 44, 20),
        rect(35, 44, 29, 19, 4, None, cal, 2, ' stroke-dasharray="4,3"'),
    ])


def block_calculations():
    L = 'imlstGrafosCalculos'
    up = arrow([(47, 61), (47, 53)], INK, 3.5, 8)
    for v in range(1, 6):
        add(L, BLOCK, token(22, 62, 51, 28, v) + up, '%s as the source of an output, with an arrow up' % VARNAME[v],
            'outputs, Variant 10, Arg1 %d' % v)
    ops = ['plus ("Mas")', 'minus ("Menos")', 'inclusive or ("O-Inclusiva")', 'and ("Y")',
           'exclusive or ("O-Exclusiva")']
    for k in range(1, 6):
        add(L, BLOCK, op_badge(k), 'Operator ' + ops[k - 1] + ', left of the second operand slot',
            '14/%d' % (k + 9))
    back = arrow([(76, 60), (76, 41)], INK, 3.5, 8)
    for v in range(1, 6):
        add(L, BLOCK, token(14, 10, 66, 28, v) + back, 'First operand and result: %s on top' % VARNAME[v],
            '14/10..14, Arg1 %d' % v)
    for v in range(1, 6):
        add(L, BLOCK, token(36, 45, 27, 17, v), 'Second operand: %s in the operand slot' % VARNAME[v],
            '14/10..14 Variant 12, Arg2 %d' % v)
    for v in range(1, 6):
        add(L, BLOCK, token(22, 12, 51, 30, v), 'Source of a copy: %s on top' % VARNAME[v],
            '14/15/12, Arg1 %d' % v)
    add(L, BLOCK, place(p_die(), 31, 9, 34), 'Random value: a die on top', '14/15/13')
    down = arrow([(47, 53), (47, 63)], INK, 3.5, 8)
    for v in range(1, 6):
        add(L, BLOCK, token(22, 64, 51, 30, v) + down, 'Destination: %s at the bottom, arrow down into it'
            % VARNAME[v], 'loads (Arg2 %d) and inputs (Arg1 %d)' % (v, v))
    add(L, BLOCK, ''.join(token(17 + 16 * i, 62, 13, 22, v, 1.5) for i, v in enumerate((4, 5, 2, 3))) +
        place(p_wave(INK, 7, 4, 96, 50, 14, 2), 22, 70, 52) + up,
        'Tone from variables: Rosa, Naranja, Azul and Verde under a wave', '11/12/10 (Arg1 32)')


def block_decisions():
    L = 'imlstGrafosDecisiones'
    dec = FAM['decisiones']
    for v in range(1, 6):
        add(L, BLOCK, token(19, 13, 32, 22, v), 'First variable %s (top left)' % VARNAME[v], 'comparisons, Arg1 %d' % v)
    for v in range(1, 6):
        add(L, BLOCK, token(24, 45, 24, 16, v), 'Second variable %s (below, where a constant would be)' % VARNAME[v],
            'comparisons Variant 11, Arg2 %d' % v)
    names = ['light', 'touch', 'remote control', 'sound', 'error of the last operation']
    for k in range(1, 6):
        icon = p_sensor(k) if k < 5 else (poly([(50, 8), (94, 88), (6, 88)], '#FFCA28', INK, 6) +
                                          line(50, 34, 50, 62, INK, 10) + circle(50, 76, 6, INK))
        add(L, BLOCK, place(icon, 27, 10, 42), 'Condition: ' + names[k - 1], '15/16 %d' % (k + 15))
    cmps = ['equal', 'different', 'greater', 'less', 'greater or equal', 'less or equal']
    for k in range(1, 7):
        add(L, BLOCK, circle(65, 24, 12, dark(dec, 0.15), dark(dec, 0.5), 2) + place(sym_compare(k, PAPER, 12), 54, 13, 22),
            'Comparison: ' + cmps[k - 1] + ' (right of the first variable)', '15/16 Subtype %d' % (k + 9))
    for v in range(1, 6):
        add(L, BLOCK, token(31, 24, 33, 26, v) + arrow(arc_pts(47.5, 37, 20, 200, -60, 22), dark(dec, 0.35), 3.5, 8),
            'Repeat counter %s inside a loop arrow' % VARNAME[v], '15/16 Subtype 21, Arg1 %d' % v)


def saltos_frame(fill):
    return rect(3.5, 3.5, 88, 112, 12, fill, FAM['saltos'], 3)


def block_jumps():
    L = 'imlstGrafosSaltos'
    yellow, green = '#FFFDE0', '#E6F6E6'
    name_band = lambda c: rect(4.5, 80, 86, 23, 0, c)
    target = rect(9, 94, 61, 21, 5, '#E9EEF1', '#90A4AE', 1.5)
    add(L, BLOCK, saltos_frame(yellow) + name_band('#FFFFC0') + circle(47.5, 40, 27, '#43A047', '#1B5E20', 3) +
        place(p_play(PAPER), 30, 23, 36), 'Start of program (also a label no block flows into): green start button',
        '17/10, 17/11 by the label rule')
    add(L, BLOCK, saltos_frame(yellow) + name_band('#FFFFC0') + place(p_flag('#F9A825'), 19, 8, 66),
        'Label: a yellow flag', '17/11')
    add(L, BLOCK, saltos_frame(None) + target + place(p_flag('#F9A825'), 46, 10, 44) +
        arrow(quad((14, 86), (14, 30), (48, 30)), FAM['saltos'], 6, 15), 'Jump to a label: arrow to a flag',
        '17/12')
    add(L, BLOCK, saltos_frame(green) + name_band('#C0FFC0') + place(p_sheet('#66BB6A'), 20, 8, 60) +
        circle(66, 22, 12, '#43A047', '#1B5E20', 2) + place(p_play(PAPER), 58, 14, 16),
        'Start of subroutine: a green sheet', '17/13')
    add(L, BLOCK, saltos_frame(None) + target + place(p_sheet('#66BB6A'), 38, 10, 50) +
        arrow([(10, 44), (40, 44)], FAM['saltos'], 6, 15), 'Call: arrow into a green sheet', '17/14')
    add(L, BLOCK, saltos_frame(green) + place(p_sheet('#66BB6A'), 16, 12, 58) +
        arrow(arc_pts(56, 70, 22, 0, -180, 20)[::-1][::-1], FAM['saltos'], 6, 15),
        'End of subroutine: a green sheet and a return arrow', '17/15')
    add(L, BLOCK, saltos_frame(None) + place(p_finish(), 14, 14, 70), 'End of program: a finish flag', '17/16')


def block_special():
    L = 'imlstGrafosEspecial'
    empty = rect(4, 4, 87, 111, 9, None, '#D5DBDF', 1.5, ' stroke-dasharray="5,4"')
    add(L, BLOCK, empty, 'Blank cell: a faint dashed outline', 'empty grid cells, undrawable records')
    add(L, BLOCK, empty + circle(47.5, 59.5, 4, '#D5DBDF'), 'Blank cell with a dot', 'not used')
    add(L, BLOCK, empty + line(38, 50, 57, 69, '#D5DBDF', 2) + line(57, 50, 38, 69, '#D5DBDF', 2),
        'Blank cell with a faint cross', 'not used')


# ---------------------------------------------------------------------------
# Palettes, 65 x 65: 1/2 tool button released/pressed, then every cell released/pressed
# ---------------------------------------------------------------------------
CELL = (65, 65)


def button(icon, color, pressed, solid=False):
    if solid:
        fill = color if not pressed else dark(color, 0.25)
        plate = circle(32.5, 32.5, 25, tint(color, 0.88), dark(color, 0.3), 1.5)
    else:
        fill = tint(color, 0.8) if not pressed else tint(color, 0.55)
        plate = ''
    edge = dark(color, 0.2 if not pressed else 0.5)
    body = [rect(1.5, 1.5, 62, 62, 11, fill, edge, 2.5 if not pressed else 3.5)]
    if pressed:
        body.append(path('M4 50 L4 12 Q4 4 12 4 L50 4', None, dark(color, 0.45), 3, ' stroke-opacity="0.6"'))
    else:
        body.append(path('M6 30 L6 14 Q6 6 14 6 L50 6', None, '#FBFBFB', 3, ' stroke-opacity="0.8"'))
    if solid:
        body.append(plate if not pressed else g(plate, 1.5, 1.5))
    off = 2 if pressed else 0
    body.append(place(icon, 9 + off, 9 + off, 47))
    return ''.join(body)


def palette(name, color, tool_icon, cells):
    add(name, CELL, button(tool_icon, color, False, True), 'Tool button, released', 'imgTools')
    add(name, CELL, button(tool_icon, color, True, True), 'Tool button, pressed', 'imgTools')
    for i, (icon, what) in enumerate(cells):
        add(name, CELL, button(icon, color, False), 'Cell %d released: %s' % (i, what), 'palette cell %d' % i)
        add(name, CELL, button(icon, color, True), 'Cell %d pressed: %s' % (i, what), 'palette cell %d' % i)


def with_hourglass(icon):
    glass = poly([(70, 62), (96, 62), (83, 80), (96, 98), (70, 98), (83, 80)], '#FFE0B2', INK, 4)
    return g(icon, 0, 0, 0.82) + glass


def palettes():
    palette('imlstMotores', FAM['motores'], p_motor(1),
            [(p_motor(k), w) for k, w in enumerate(['forward', 'backward', 'turn left', 'turn right',
                                                    'spin anticlockwise', 'spin clockwise', 'record a path',
                                                    'motors off'], 1)])
    palette('imlstSalidas', FAM['salidas'], g(p_lamp(), 0, 0, 0.62) + g(p_speaker(2), 40, 40, 0.6),
            [(p_display(), 'brick display LEDs'), (p_lamp(), 'external light'), (p_speaker(2), 'sounds'),
             (p_notes(), 'melodies'), (p_pc_out(), 'messages to the PC')])
    palette('imlstEntradas', FAM['entradas'], g(p_sun(), 0, 0, 0.6) + arrow([(56, 56), (90, 90)], INK, 9),
            [(p_sun(), 'light sensor'), (p_touch(), 'touch sensor'), (p_remote(), 'remote control'),
             (p_mic(), 'microphone'), (p_pc_in(), 'messages from the PC')])
    palette('imlstEsperas', FAM['esperas'], p_stopwatch(),
            [(p_stopwatch(), 'wait a time')] +
            [(with_hourglass(p_sensor(k)), 'wait for ' + w) for k, w in
             enumerate(['light', 'touch', 'remote control', 'sound', 'a PC message'], 1)])
    cal = FAM['calculo']
    palette('imlstCalculo', cal, g(sym_operator(1, INK, 12), 0, 0, 0.6) + g(sym_operator(2, INK, 12), 40, 40, 0.6),
            [(circle(50, 50, 44, cal, INK, 4) + g(sym_operator(1, PAPER, 12), 8, 6, 0.5) +
              g(sym_operator(2, PAPER, 12), 42, 44, 0.5), 'addition and subtraction'),
             (circle(50, 50, 44, cal, INK, 4) + g(sym_operator(4, PAPER, 12), 8, 6, 0.5) +
              g(sym_operator(3, PAPER, 12), 42, 44, 0.5), 'logic operations'),
             (token(4, 10, 56, 32, 1, 4) + token(40, 58, 56, 32, 2, 4) + arrow([(30, 46), (30, 74), (38, 74)], INK, 7),
              'move between variables')])
    dec = FAM['decisiones']
    branch = g(p_hexagon(dec), 0, 0, 0.8) + arrow([(40, 69), (40, 96)], INK, 7) + arrow([(80, 40), (99, 40)], INK, 7)
    palette('imlstDecisiones', dec, branch,
            [(p_hexagon(dec) + g(p_sensor(k), 22, 20, 0.56), 'decide by ' + w) for k, w in
             enumerate(['light', 'touch', 'remote control', 'sound'], 1)] +
            [(p_hexagon(dec) + token(16, 30, 36, 22, 1, 3) + circle(68, 41, 13, dark(dec, 0.15)) +
              g(sym_compare(3, PAPER, 12), 56, 29, 0.24) + rect(40, 58, 22, 16, 4, '#FBFBFB', INK, 3),
              'decide by comparison'),
             (p_hexagon(dec) + g(poly([(50, 8), (94, 88), (6, 88)], '#FFCA28', INK, 6) +
                                 line(50, 34, 50, 62, INK, 10) + circle(50, 76, 6, INK), 24, 22, 0.52),
              'decide by the error of the last operation')])
    sal = FAM['saltos']
    palette('imlstSaltos', sal, g(p_flag('#F9A825'), 22, 0, 0.8) + arrow(quad((6, 94), (6, 50), (34, 50)), INK, 8),
            [(p_flag('#F9A825'), 'new label'),
             (g(p_flag('#F9A825'), 34, 0, 0.66) + arrow(quad((8, 92), (8, 40), (40, 40)), INK, 8), 'jump to a label'),
             (p_sheet('#66BB6A') + circle(78, 22, 16, '#43A047', INK, 3) + line(70, 22, 86, 22, PAPER, 5) +
              line(78, 14, 78, 30, PAPER, 5), 'new subroutine'),
             (g(p_sheet('#66BB6A'), 30, 10, 0.7) + arrow([(4, 50), (34, 50)], INK, 8), 'call a subroutine'),
             (g(p_sheet('#66BB6A'), 0, 0, 0.7) + arrow(arc_pts(66, 66, 24, 0, -180, 20), INK, 8), 'close a subroutine'),
             (g(p_flag('#F9A825'), 44, 0, 0.56) + arrow(arc_pts(34, 56, 26, 270, -40, 24), INK, 8),
              'repeat by jumping to a label'),
             (p_finish(), 'end the program')])


# ---------------------------------------------------------------------------
# Operand, operator and mode lists of the dialogs, 48 x 18
# ---------------------------------------------------------------------------
KEY = (48, 18)


def chip(color, icon=None, icon_w=16):
    s = rect(1.5, 1.5, 45, 15, 5, color, dark(color, 0.35), 1.5)
    if icon:
        s += place(icon, 24 - icon_w / 2, 9 - icon_w / 2, icon_w)
    return s


def keys():
    L = 'imlstTeclas'
    for v in range(1, 6):
        add(L, KEY, token(1.5, 1.5, 45, 15, v, 1.5), VARNAME[v], 'variable lists of every dialog')
    add(L, KEY, rect(1.5, 1.5, 45, 15, 5, '#ECEFF1', '#546E7A', 1.5) + ''.join(
        rect(9 + 11 * i, 5, 8, 8, 1.5, '#546E7A') for i in range(3)), 'Constant: three digit boxes',
        'item "Constante"')
    add(L, KEY, rect(1.5, 1.5, 45, 15, 5, '#ECEFF1', '#546E7A', 1.5) + place(p_die(), 9, 1.5, 15) +
        place(p_die(), 25, 1.5, 15), 'Random value: two dice', 'item "Valor Al Azar"')
    cal = FAM['calculo']
    for k, w in enumerate(['"Mas"', '"Menos"', '"O-Inclusiva"', '"Y"', '"O-Exclusiva"'], 1):
        add(L, KEY, chip(cal, sym_operator(k, PAPER, 14), 15), 'Operator ' + w, 'operator lists')
    dec = FAM['decisiones']
    for k, w in enumerate(['equal', 'different', 'greater', 'less', 'greater or equal', 'less or equal'], 1):
        add(L, KEY, chip(dark(dec, 0.1), sym_compare(k, PAPER, 13), 15), 'Comparison: ' + w, 'comparison list')
    ent = tint(FAM['entradas'], 0.6)
    for icon, w in ((p_tally(), 'count pulses'), (p_gauge(), 'read intensity'), (p_bits(), 'read data'),
                    (p_wave(INK, 9), 'read frequency')):
        add(L, KEY, chip(ent, icon, 15), 'Reading: ' + w, 'input mode lists')
    add(L, KEY, place(p_toggle(1), 9, -6, 30), 'Switch on', 'light and display lists')
    add(L, KEY, place(p_toggle(2), 9, -6, 30), 'Switch off', 'light and display lists')
    add(L, KEY, place(p_toggle(3), 9, -6, 30), 'Switch halfway', 'not used')
    esp = tint(FAM['esperas'], 0.6)
    add(L, KEY, chip(esp, p_loop(INK, 10), 15), 'Wait while: a loop', 'wait mode list')
    add(L, KEY, chip(esp, p_until(INK), 15), 'Wait until: arrow to a bar', 'wait mode list')
    sal = tint(FAM['salidas'], 0.5)
    add(L, KEY, chip(sal) + place(p_speaker(1), 10, 1.5, 15) + place(p_badge_check(), 26, 2.5, 13), 'OK sound',
        'sound source list')
    add(L, KEY, chip(sal) + place(p_speaker(1), 10, 1.5, 15) + place(p_badge_cross(), 26, 2.5, 13), 'Error sound',
        'sound source list')
    add(L, KEY, chip(sal, p_notes(), 15), 'Melody: notes', 'not used')
    add(L, KEY, chip(sal) + ''.join(token(5 + 10 * i, 4, 8, 10, v, 1) for i, v in enumerate((4, 5, 2, 3))),
        'Tone from variables: Rosa, Naranja, Azul, Verde', 'sound source list')


# ---------------------------------------------------------------------------
# Toolbar, 32 x 32
# ---------------------------------------------------------------------------
TB = (32, 32)
HEX = re.compile(r'#([0-9A-Fa-f]{6})')


def greyed(body):
    def to_grey(m):
        c = m.group(1)
        r, gg, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
        y = round(0.3 * r + 0.59 * gg + 0.11 * b)
        y = round(y + (235 - y) * 0.45)
        return '#%02X%02X%02X' % (y, y, y)
    return HEX.sub(to_grey, body)


def tb(icon):
    return place(icon, 1, 1, 30)


def toolbar():
    L = 'imlstToolBar'
    new = p_page() + poly([(78, 54), (84, 68), (98, 70), (86, 80), (90, 94), (78, 86), (66, 94), (70, 80), (58, 70),
                           (72, 68)], '#FFCA28', INK, 3)
    compi = g(p_gear('#78909C'), 0, 0, 0.62) + g(p_brick(), 40, 40, 0.6)
    send = g(p_brick(), 0, 30, 0.7) + arrow([(76, 4), (76, 46)], '#1E63D6', 12)
    compisend = g(p_gear('#78909C'), 0, 0, 0.5) + g(p_brick(), 30, 42, 0.58) + arrow([(52, 12), (80, 36)], '#1E63D6', 9) + \
        g(p_play('#2E9E3A'), 0, 58, 0.4)
    run = p_play('#2E9E3A')
    rows = [
        (new, 'New program: a blank page', 'button 1 "Nuevo"; source editor'),
        (p_folder(), 'Open: a folder', 'button 2 "Abrir"; source editor'),
        (p_disk(), 'Save: a disk', 'button 3 "Guardar"; source editor'),
        (compi, 'Compile, usable: a gear and the brick', 'button 6 "Compilar"; source editor'),
        (send, 'Send, usable: an arrow into the brick', 'button 7 "Grabar"; source editor'),
        (compisend, 'Compile, send and run, usable', 'button 8 "CompiGraba"; source editor'),
        (p_gamepad(), 'Monitor: an arrow pad', 'button 12 "Monitor"'),
        (p_brick() + g(p_wrench(), 44, 40, 0.56), 'Console (tester): the brick and a wrench', 'button 13 "Tester"'),
        (p_plug(True), 'Link usable: the plug in its socket (green)', 'button 10 "Conectado!" / "Automatico"'),
        (p_power(), 'Turn the brick off: a power sign', 'console "Apagar"'),
        (run, 'Run, usable: a green play sign', 'button 5 "Ejecutar"; console; source editor'),
        (p_brick(), 'The brick', 'not used'),
        (p_plug(False), 'Link not usable: the plug out of its socket', 'button 10 "Conectar"'),
        (greyed(run), 'Run, not usable (grey)', 'button 5'),
        (greyed(compi), 'Compile, not usable (grey)', 'button 6'),
        (greyed(send), 'Send, not usable (grey)', 'button 7'),
        (greyed(compisend), 'Compile, send and run, not usable (grey)', 'button 8'),
    ]
    for icon, shows, used in rows:
        add(L, TB, tb(icon), shows, used)


# ---------------------------------------------------------------------------
# Workspace pictures: example buttons, interface mode, quick help, monitor, banner, intro
# ---------------------------------------------------------------------------


def panel(w, h, pressed, color='#546E7A'):
    fill = tint(color, 0.86) if not pressed else tint(color, 0.6)
    edge = dark(color, 0.1 if not pressed else 0.4)
    return rect(1.5, 1.5, w - 3, h - 3, 12, fill, edge, 2.5 if not pressed else 3.5)


def robot_rover():
    return ''.join([
        line(64, 24, 72, 8, INK, 4), circle(73, 7, 5, '#EF5350', INK, 2),
        rect(16, 22, 68, 42, 10, '#C62828', INK, 4), rect(24, 30, 24, 16, 4, '#FFEB3B', INK, 3),
        rect(54, 30, 22, 10, 3, '#ECEFF1', INK, 3),
        circle(28, 72, 17, '#37474F', INK, 4), circle(28, 72, 6, '#B0BEC5'),
        circle(72, 72, 17, '#37474F', INK, 4), circle(72, 72, 6, '#B0BEC5'),
    ])


def robot_arm():
    return ''.join([
        rect(14, 76, 72, 16, 5, '#455A64', INK, 4), rect(36, 60, 28, 18, 4, '#C62828', INK, 4),
        line(50, 62, 34, 30, '#FFB300', 10), line(34, 30, 74, 20, '#FFB300', 10),
        circle(50, 62, 6, INK), circle(34, 30, 6, INK),
        poly([(74, 20), (88, 10), (92, 16)], None, INK, 5, closed=False),
        poly([(74, 20), (88, 32), (94, 28)], None, INK, 5, closed=False),
    ])


def robot_tank():
    return ''.join([
        rect(8, 58, 84, 30, 15, '#37474F', INK, 4),
        ''.join(circle(22 + 14 * i, 73, 6, '#90A4AE', INK, 2) for i in range(5)),
        rect(20, 32, 56, 28, 6, '#2E7D32', INK, 4), rect(28, 38, 18, 12, 3, '#FFEB3B', INK, 2),
        line(76, 42, 90, 30, INK, 6), poly([(90, 30), (96, 20)], None, INK, 5, closed=False),
        poly([(90, 30), (98, 36)], None, INK, 5, closed=False),
    ])


def robot_face(color='#1E88E5'):
    return ''.join([
        line(50, 14, 50, 4, INK, 4), circle(50, 4, 4, '#EF5350'),
        rect(18, 14, 64, 56, 14, color, INK, 4), circle(36, 38, 9, PAPER, INK, 3), circle(64, 38, 9, PAPER, INK, 3),
        circle(37, 39, 4, INK), circle(65, 39, 4, INK), rect(36, 54, 28, 6, 3, INK),
        rect(6, 34, 12, 20, 4, '#90A4AE', INK, 3), rect(82, 34, 12, 20, 4, '#90A4AE', INK, 3),
        rect(30, 72, 40, 22, 6, mix(color, '#000000', 0.2), INK, 4),
    ])


def examples():
    L = 'imlstRobotCenter'
    size = (144, 96)
    robots = [(robot_rover, 'a wheeled rover', 'imgRobotCenter(0)'), (robot_arm, 'a robot arm', 'imgRobotCenter(1)'),
              (robot_tank, 'a tracked robot', 'imgRobotCenter(2)')]
    for pressed in (False, True):
        for fn, what, user in robots:
            off = 2 if pressed else 0
            add(L, size, panel(144, 96, pressed) + place(fn(), 30 + off, 6 + off, 84),
                'Example programs for %s, %s' % (what, 'pressed' if pressed else 'released'), user)
    L = 'imlstRobotCentSmall'
    size = (144, 48)

    def small(icon, pressed, color='#546E7A'):
        off = 2 if pressed else 0
        return panel(144, 48, pressed, color) + place(icon, 50 + off, 4 + off, 40)

    add(L, size, small(p_book(), False, '#1E63D6'), 'Manual examples: an open book, released', 'imgRobotCenter(3)')
    add(L, size, small(p_book(), True, '#1E63D6'), 'Manual examples: an open book, pressed', 'imgRobotCenter(3)')
    add(L, size, small(robot_face('#7E57C2'), False), 'A robot head, released', 'not used')
    add(L, size, small(robot_face('#7E57C2'), True), 'A robot head, pressed', 'not used')
    add(L, size, panel(144, 48, False), 'An empty button', 'not used')
    add(L, size, small(robot_face(), False), 'Example programs for a small robot: its head, released',
        'imgRobotCenter(4)')
    add(L, size, small(robot_face(), True), 'Example programs for a small robot: its head, pressed',
        'imgRobotCenter(4)')


def mode_buttons():
    L = 'imgTarvokMode'
    size = (48, 48)
    fams = ['motores', 'salidas', 'entradas', 'esperas', 'calculo', 'decisiones']
    full = ''.join(rect(7 + 12 * (i % 3), 10 + 14 * (i // 3), 10, 12, 2.5, FAM[f], INK, 1.5) for i, f in enumerate(fams))
    full += rect(7, 38, 34, 4, 2, '#90A4AE')
    add(L, size, rect(1.5, 1.5, 45, 45, 8, '#ECEFF1', '#546E7A', 2) + full,
        'Full interface: many coloured blocks', 'optSysMode(0)')
    basic = place(p_play('#2E9E3A'), 10, 8, 28) + rect(10, 36, 28, 6, 3, '#90A4AE')
    add(L, size, rect(1.5, 1.5, 45, 45, 8, '#ECEFF1', '#546E7A', 2) + basic,
        'Basic interface: one big run sign', 'optSysMode(1)')


def menu_screen():
    L = 'imlstMenuScreen'
    size = (64, 64)
    mot = FAM['motores']

    def pad(icon):
        return rect(2, 2, 60, 60, 10, tint(mot, 0.8), mot, 2.5) + place(icon, 8, 8, 48)

    big = lambda pts: arrow(pts, mot, 20, 46, outline=INK)
    add(L, size, place(p_car(), 2, 2, 40) + place(p_gamepad(), 22, 26, 40), 'Monitor: the vehicle and an arrow pad',
        'monitor, imgGrafo')
    add(L, size, place(p_brick(), 6, 6, 52), 'The brick', 'not used')
    add(L, size, place(p_gear('#78909C'), 2, 2, 36) + place(p_brick(), 24, 24, 38) +
        arrow([(36, 14), (50, 28)], '#1E63D6', 4, 10), 'Compile and send: a gear and the brick', 'compile window, imgGrafo')
    add(L, size, place(p_question_block(), 4, 4, 56), 'Quick help: a magnifier over a block', 'quick help, imgGrafo')
    add(L, size, pad(big([(50, 92), (50, 6)])), 'Arrow pad: up (both motors forward)', 'monitor cmd_up')
    add(L, size, pad(big([(50, 8), (50, 94)])), 'Arrow pad: down (both motors backward)', 'monitor cmd_dn')
    add(L, size, pad(big([(92, 50), (6, 50)])), 'Arrow pad: left (left motor forward)', 'monitor cmd_lf')
    add(L, size, pad(big([(8, 50), (94, 50)])), 'Arrow pad: right (right motor forward)', 'monitor cmd_rg')
    add(L, size, pad(p_stop(40)), 'Arrow pad: stop', 'monitor cmd_stop')


def mini_block(x, y, fam, icon):
    c = FAM[fam]
    return rect(x, y, 30, 30, 6, tint(c, 0.7), c, 2) + place(icon, x + 4, y + 4, 22)


def banner():
    L = 'imlstMisc'
    size = (346, 40)
    body = [rect(1, 1, 344, 38, 8, '#E3F2FD', '#1E63D6', 2), place(p_globe(), 6, 3, 34)]
    x = 52
    for fam, icon in (('motores', p_motor(1)), ('salidas', p_lamp()), ('entradas', p_sun()),
                      ('esperas', p_stopwatch()), ('calculo', sym_operator(1, INK, 12)),
                      ('decisiones', p_hexagon(FAM['decisiones'])), ('saltos', p_flag('#F9A825'))):
        body.append(mini_block(x, 5, fam, icon))
        if x < 52 + 6 * 38:
            body.append(arrow([(x + 30, 20), (x + 38, 20)], INK, 2, 5))
        x += 38
    body.append(place(p_brick(), 314, 5, 30))
    add(L, size, ''.join(body), 'Web banner: the globe, a row of blocks of every family, the brick',
        'imgWeb on the toolbar')


def intro():
    L = 'imlstIntro'
    size = (400, 260)
    fams = [('motores', p_motor(1)), ('salidas', p_lamp()), ('esperas', p_stopwatch()),
            ('decisiones', p_hexagon(FAM['decisiones'])), ('entradas', p_sun()), ('calculo', sym_operator(1, INK, 12)),
            ('saltos', p_flag('#F9A825'))]

    def strip(y):
        s = []
        for i, (fam, icon) in enumerate(fams):
            x = 18 + 54 * i
            c = FAM[fam]
            s.append(rect(x, y, 44, 52, 8, tint(c, 0.72), c, 3) + place(icon, x + 5, y + 7, 34))
            if i < len(fams) - 1:
                s.append(arrow([(x + 44, y + 26), (x + 54, y + 26)], INK, 3, 7))
        return ''.join(s)

    sky = rect(2, 2, 396, 256, 18, '#F1F8FE', '#1E63D6', 3)
    ground = path('M4 212 Q200 190 396 212 L396 240 Q396 256 380 256 L20 256 Q4 256 4 240 Z', '#C8E6C9')
    add(L, size, sky + strip(24) + place(p_brick(), 150, 96, 100) + ground,
        'The brick under a program strip of every block family', 'not used')
    add(L, size, sky + strip(24) + ground + place(p_brick(), 60, 96, 110) +
        arrow([(178, 150), (228, 150)], '#1E63D6', 8, 22) + place(robot_rover(), 240, 90, 130),
        'Welcome: a program strip, the brick and a robot it drives', 'welcome and About windows, imgIntro')


def app_icon():
    body = [
        rect(8, 8, 240, 240, 48, '#FBFBFB', '#1E63D6', 10),
        g(p_brick(), 38, 70, 1.8),
        rect(30, 24, 64, 56, 12, tint(FAM['motores'], 0.5), FAM['motores'], 6),
        rect(162, 24, 64, 56, 12, tint(FAM['decisiones'], 0.5), FAM['decisiones'], 6),
        arrow([(96, 52), (158, 52)], INK, 10, 28),
    ]
    add('application', (256, 256), ''.join(body), 'Application icon: the brick under two linked blocks',
        'frame window and desktop')


def write_all():
    block_frames(); block_motors(); block_outputs(); block_inputs(); block_waits()
    block_calculations(); block_decisions(); block_jumps(); block_special()
    palettes(); keys(); toolbar(); examples(); mode_buttons(); menu_screen(); banner(); intro(); app_icon()
    for name, (w, h, items) in LISTS.items():
        folder = os.path.join(OUT, name)
        if os.path.isdir(folder):
            shutil.rmtree(folder)
        os.makedirs(folder)
        rows = ['# %s\n' % name, '', '%d pictures, %d x %d pixels, transparent background.' % (len(items), w, h), '',
                '| Index | Shows | Used by |', '|---|---|---|']
        for i, (body, shows, used) in enumerate(items, 1):
            with open(os.path.join(folder, '%d.svg' % i), 'w') as f:
                f.write(svg(w, h, body))
            rows.append('| %d | %s | %s |' % (i, shows, used))
        with open(os.path.join(folder, 'manifest.md'), 'w') as f:
            f.write('\n'.join(rows) + '\n')
    print('\n'.join('%-24s %3d  %dx%d' % (k, len(v[2]), v[0], v[1]) for k, v in LISTS.items()))


if __name__ == '__main__':
    write_all()
