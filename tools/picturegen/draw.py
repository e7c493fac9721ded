"""Small SVG drawing kit shared by the picture generator.

Pictograms are drawn in a 100 x 100 box and placed with place(); block marks use
absolute pixel coordinates of the 95 x 119 block picture.
"""
import math

INK = '#2B2B2B'
PAPER = '#FBFBFB'  # never pure white: white is the old mask colour of the overlay

# The five variables, always in these colours, and a darker edge for each.
VAR = {1: '#E53935', 2: '#1E63D6', 3: '#2E9E3A', 4: '#F06FB4', 5: '#FB8C00'}
VAR_EDGE = {1: '#9A1B18', 2: '#0F3A85', 3: '#17621F', 4: '#A83C78', 5: '#A85A00'}

# One colour per block family.
FAM = {
    'motores': '#00897B',
    'salidas': '#E0A800',
    'entradas': '#7E3FB0',
    'esperas': '#8B5A2B',
    'calculo': '#56657A',
    'decisiones': '#7F9A10',
    'saltos': '#37474F',
}


def mix(c1, c2, t):
    """c1 blended towards c2 by t (0..1)."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return '#%02X%02X%02X' % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def tint(c, t=0.82):
    return mix(c, '#FCFCFC', t)


def dark(c, t=0.45):
    return mix(c, '#000000', t)


def n(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s == '-0' else s


def _paint(fill, stroke, sw, extra=''):
    s = ' fill="%s"' % (fill or 'none')
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, n(sw))
    return s + extra


def rect(x, y, w, h, rx=0, fill=None, stroke=None, sw=2, extra=''):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (
        n(x), n(y), n(w), n(h), n(rx), _paint(fill, stroke, sw, extra))


def circle(cx, cy, r, fill=None, stroke=None, sw=2, extra=''):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (n(cx), n(cy), n(r), _paint(fill, stroke, sw, extra))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=2, extra=''):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        n(cx), n(cy), n(rx), n(ry), _paint(fill, stroke, sw, extra))


def path(d, fill=None, stroke=None, sw=2, extra=''):
    return '<path d="%s"%s/>' % (d, _paint(fill, stroke, sw, extra))


def poly(pts, fill=None, stroke=None, sw=2, closed=True, extra=''):
    tag = 'polygon' if closed else 'polyline'
    return '<%s points="%s"%s/>' % (tag, ' '.join('%s,%s' % (n(x), n(y)) for x, y in pts),
                                   _paint(fill, stroke, sw, extra))


def line(x1, y1, x2, y2, stroke=INK, sw=2, extra=''):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (n(x1), n(y1), n(x2), n(y2), _paint(None, stroke, sw, extra))


def g(content, tx=0, ty=0, s=1.0, rot=None, extra=''):
    t = []
    if tx or ty:
        t.append('translate(%s,%s)' % (n(tx), n(ty)))
    if s != 1:
        t.append('scale(%s)' % n(s))
    if rot:
        t.append('rotate(%s,%s,%s)' % (n(rot[0]), n(rot[1]), n(rot[2])))
    attr = (' transform="%s"' % ' '.join(t)) if t else ''
    return '<g%s%s>%s</g>' % (attr, extra, ''.join(content) if isinstance(content, (list, tuple)) else content)


def place(content, x, y, size):
    """A pictogram drawn in 0..100 placed in the square at (x, y) of the given size."""
    return g(content, x, y, size / 100.0)


def mirror(content):
    """Left-right mirror inside the 100 box."""
    return '<g transform="translate(100,0) scale(-1,1)">%s</g>' % ''.join(content)


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n' % (w, h, w, h, ''.join(body)))


# --- arrows -----------------------------------------------------------------

def quad(p0, p1, p2, steps=14):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / steps for i in range(steps + 1))]


def arc_pts(cx, cy, r, a0, a1, steps=20):
    """Points on a circle, angles in degrees, y down, counted anticlockwise on screen."""
    return [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))
            for a in (a0 + (a1 - a0) * i / steps for i in range(steps + 1))]


def _head(pts, size):
    (x1, y1), (x2, y2) = pts[-2], pts[-1]
    a = math.atan2(y2 - y1, x2 - x1)
    bx, by = x2 - size * math.cos(a), y2 - size * math.sin(a)
    w = size * 0.62
    px, py = -math.sin(a) * w, math.cos(a) * w
    head = [(x2 + math.cos(a) * size * 0.15, y2 + math.sin(a) * size * 0.15), (bx + px, by + py), (bx - px, by - py)]
    shaft = pts[:-1] + [(bx + math.cos(a) * 1.5, by + math.sin(a) * 1.5)]
    return shaft, head


def arrow(pts, color=INK, sw=6, head=None, outline=None):
    """A polyline ending in an arrow head; with outline, a darker rim around it."""
    head = head or sw * 2.6
    shaft, hd = _head(pts, head)
    out = []
    if outline:
        out.append(poly(shaft, None, outline, sw + 4, closed=False))
        out.append(poly(hd, outline, outline, 4))
    out.append(poly(shaft, None, color, sw, closed=False))
    out.append(poly(hd, color, color, 1))
    return ''.join(out)


# --- pictograms in the 100 box -------------------------------------------------

def p_check(color='#2E9E3A', sw=14):
    return poly([(18, 52), (40, 74), (82, 28)], None, color, sw, closed=False)


def p_cross(color='#D32F2F', sw=14):
    return line(24, 24, 76, 76, color, sw) + line(76, 24, 24, 76, color, sw)


def p_badge_check():
    return circle(50, 50, 46, '#2E9E3A', '#17621F', 5) + p_check('#FBFBFB', 13)


def p_badge_cross():
    return circle(50, 50, 46, '#D32F2F', '#8E1B1B', 5) + g(p_cross('#FBFBFB', 13), 10, 10, 0.8)


def p_car(body='#E0F2F1', edge=INK):
    """A two-motor vehicle seen from above: motor A left, motor B right."""
    return ''.join([
        rect(14, 22, 16, 40, 5, '#37474F', edge, 3),
        rect(70, 22, 16, 40, 5, '#37474F', edge, 3),
        rect(28, 14, 44, 66, 10, body, edge, 4),
        circle(50, 74, 5, '#9E9E9E', edge, 2),
    ])


def p_stop(size_r=30, cx=50, cy=50):
    pts = [(cx + size_r * math.cos(math.radians(22.5 + 45 * i)), cy + size_r * math.sin(math.radians(22.5 + 45 * i)))
           for i in range(8)]
    return poly(pts, '#D32F2F', '#7F1414', 4) + rect(cx - size_r * 0.6, cy - size_r * 0.17, size_r * 1.2,
                                                     size_r * 0.34, 2, '#FBFBFB')


def p_lamp(lit=True):
    glow = ''.join(line(50 + 32 * math.cos(math.radians(a)), 44 - 32 * math.sin(math.radians(a)),
                        50 + 40 * math.cos(math.radians(a)), 44 - 40 * math.sin(math.radians(a)), '#F9A825', 6)
                   for a in (10, 50, 90, 130, 170)) if lit else ''
    return ''.join([
        glow,
        circle(50, 44, 23, '#FFE066' if lit else '#CFD8DC', INK, 4),
        path('M41 64 L41 72 L59 72 L59 64', '#B0BEC5', INK, 4),
        rect(40, 72, 20, 14, 3, '#90A4AE', INK, 4),
        line(42, 79, 58, 79, INK, 3),
        poly([(43, 52), (50, 40), (57, 52)], None, '#E65100', 3, closed=False) if lit else '',
    ])


def p_display(lit=(True, True, True)):
    """The brick's three LEDs: A top left, B bottom left, C top right."""
    on, off = '#FF3D3D', '#6D4C4C'
    return ''.join([
        rect(8, 14, 84, 72, 12, '#455A64', INK, 4),
        rect(18, 24, 22, 20, 4, on if lit[0] else off, '#1A1A1A', 3),
        rect(18, 56, 22, 20, 4, on if lit[1] else off, '#1A1A1A', 3),
        rect(60, 24, 22, 20, 4, on if lit[2] else off, '#1A1A1A', 3),
        rect(60, 58, 22, 16, 8, '#78909C', '#1A1A1A', 3),
    ])


def p_speaker(waves=2, color=INK):
    w = ''
    for i in range(waves):
        r = 20 + 14 * i
        w += path('M%s %s A %s %s 0 0 1 %s %s' % (n(52 + r * 0.64), n(50 - r * 0.77), r, r,
                                                  n(52 + r * 0.64), n(50 + r * 0.77)), None, color, 6)
    return ''.join([
        poly([(12, 38), (28, 38), (48, 20), (48, 80), (28, 62), (12, 62)], '#90A4AE', INK, 4),
        w,
    ])


def p_notes(color=INK):
    return ''.join([
        ellipse(30, 74, 12, 9, color, None, 0, ' transform="rotate(-20,30,74)"'),
        ellipse(72, 66, 12, 9, color, None, 0, ' transform="rotate(-20,72,66)"'),
        line(40, 72, 40, 18, color, 6), line(82, 64, 82, 12, color, 6),
        poly([(40, 16), (82, 8), (82, 24), (40, 32)], color),
    ])


def p_wave(color=INK, sw=6, x0=8, x1=92, y=50, amp=18, periods=2):
    pts = [(x0 + (x1 - x0) * i / 48, y - amp * math.sin(2 * math.pi * periods * i / 48)) for i in range(49)]
    return poly(pts, None, color, sw, closed=False)


def p_monitor(screen='#B3E5FC'):
    return ''.join([
        rect(8, 12, 84, 58, 6, '#546E7A', INK, 4),
        rect(15, 19, 70, 44, 3, screen),
        rect(40, 70, 20, 10, 0, '#78909C', INK, 3),
        rect(24, 80, 52, 8, 4, '#78909C', INK, 3),
    ])


def p_sun(color='#FFC107'):
    rays = ''.join(line(50 + 30 * math.cos(math.radians(a)), 50 + 30 * math.sin(math.radians(a)),
                        50 + 44 * math.cos(math.radians(a)), 50 + 44 * math.sin(math.radians(a)), '#F57F17', 7)
                   for a in range(0, 360, 45))
    return rays + circle(50, 50, 21, color, '#E65100', 4)


def p_touch():
    """A push button being pressed."""
    return ''.join([
        rect(12, 62, 76, 26, 5, '#78909C', INK, 4),
        rect(30, 44, 40, 20, 6, '#EF5350', INK, 4),
        arrow([(50, 4), (50, 38)], INK, 7),
    ])


def p_remote():
    return ''.join([
        path('M30 22 A 22 22 0 0 1 70 22', None, '#C62828', 6),
        path('M38 29 A 13 13 0 0 1 62 29', None, '#C62828', 6),
        rect(34, 34, 32, 62, 8, '#455A64', INK, 4),
        circle(50, 43, 5, '#EF5350'),
        circle(42, 58, 4, '#CFD8DC'), circle(58, 58, 4, '#CFD8DC'),
        circle(42, 71, 4, '#CFD8DC'), circle(58, 71, 4, '#CFD8DC'),
        circle(42, 84, 4, '#CFD8DC'), circle(58, 84, 4, '#CFD8DC'),
    ])


def p_mic():
    return ''.join([
        rect(36, 8, 28, 48, 14, '#90A4AE', INK, 4),
        line(40, 24, 60, 24, INK, 3), line(40, 34, 60, 34, INK, 3),
        path('M24 40 A 26 26 0 0 0 76 40', None, INK, 5),
        line(50, 66, 50, 82, INK, 5), line(32, 86, 68, 86, INK, 6),
    ])


def p_stopwatch(hand_deg=60, face='#FFF8E1'):
    hx = 50 + 22 * math.cos(math.radians(90 - hand_deg))
    hy = 56 - 22 * math.sin(math.radians(90 - hand_deg))
    return ''.join([
        rect(42, 6, 16, 10, 3, '#8D6E63', INK, 3),
        line(74, 24, 80, 18, INK, 6),
        circle(50, 56, 34, face, INK, 5),
        ''.join(line(50 + 27 * math.cos(math.radians(a)), 56 + 27 * math.sin(math.radians(a)),
                     50 + 31 * math.cos(math.radians(a)), 56 + 31 * math.sin(math.radians(a)), INK, 3)
                for a in range(0, 360, 30)),
        line(50, 56, hx, hy, '#C62828', 5),
        circle(50, 56, 4, INK),
    ])


def p_tally(color=INK):
    return ''.join(line(x, 18, x, 82, color, 8) for x in (20, 38, 56, 74)) + line(10, 70, 86, 28, '#C62828', 7)


def p_gauge(color=INK):
    return ''.join([
        path('M12 74 A 38 38 0 0 1 88 74', None, '#B0BEC5', 12),
        path('M12 74 A 38 38 0 0 1 64 38', None, '#43A047', 12),
        line(50, 74, 72, 44, color, 6), circle(50, 74, 7, color),
    ])


def p_bits():
    return ''.join(rect(6 + 23 * i, 34, 19, 32, 3, INK if i in (0, 2) else '#FBFBFB', INK, 4) for i in range(4))


def p_die():
    return ''.join([
        rect(12, 12, 76, 76, 14, '#FBFBFB', INK, 5),
        circle(32, 32, 7, INK), circle(68, 32, 7, INK), circle(50, 50, 7, INK),
        circle(32, 68, 7, INK), circle(68, 68, 7, INK),
    ])


def p_keypad():
    return rect(14, 10, 72, 80, 10, '#ECEFF1', INK, 5) + ''.join(
        rect(23 + 19 * c, 19 + 20 * r, 15, 15, 3, '#78909C') for r in range(3) for c in range(3))


def p_flag(color='#F9A825', pole=INK):
    return ''.join([
        line(26, 10, 26, 92, pole, 7),
        path('M29 12 L84 26 L29 42 Z', color, pole, 4),
        line(14, 92, 40, 92, pole, 7),
    ])


def p_finish():
    cells = ''.join(rect(30 + 12 * c, 12 + 10 * r, 12, 10, 0, INK if (r + c) % 2 == 0 else '#FBFBFB')
                    for r in range(3) for c in range(5))
    return line(26, 8, 26, 94, INK, 7) + cells + rect(30, 12, 60, 30, 0, None, INK, 3)


def p_sheet(color='#81C784'):
    return ''.join([
        rect(26, 10, 60, 70, 6, tint(color, 0.5), INK, 4),
        rect(12, 22, 60, 70, 6, color, INK, 4),
        line(22, 40, 60, 40, INK, 4), line(22, 54, 60, 54, INK, 4), line(22, 68, 48, 68, INK, 4),
    ])


def p_loop(color=INK, sw=8):
    return arrow(arc_pts(50, 52, 30, 120, -200, 26), color, sw)


def p_play(color='#2E9E3A'):
    return poly([(30, 16), (84, 50), (30, 84)], color, dark(color), 5)


def p_gear(color='#78909C'):
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 44 if i % 2 == 0 else 34
        pts.append((50 + r * math.cos(a - 0.12), 50 + r * math.sin(a - 0.12)))
        pts.append((50 + r * math.cos(a + 0.12), 50 + r * math.sin(a + 0.12)))
    return poly(pts, color, INK, 4) + circle(50, 50, 13, '#FBFBFB', INK, 4)


def p_brick(body='#C62828', leds=True):
    """The brick: a rounded box with its three LEDs and two motor ports."""
    return ''.join([
        rect(10, 14, 80, 72, 12, body, INK, 4),
        rect(18, 22, 64, 34, 6, mix(body, '#FFFFFF', 0.55)),
        (rect(24, 28, 12, 10, 2, '#FFEB3B', INK, 2) + rect(24, 42, 12, 10, 2, '#FFEB3B', INK, 2) +
         rect(64, 28, 12, 10, 2, '#FFEB3B', INK, 2)) if leds else '',
        rect(20, 66, 16, 12, 3, '#37474F'), rect(64, 66, 16, 12, 3, '#37474F'),
    ])


def p_power(color='#D32F2F'):
    return path('M32 30 A 28 28 0 1 0 68 30', None, color, 10) + line(50, 12, 50, 50, color, 10)


def p_plug(connected=True):
    c = '#2E9E3A' if connected else '#9E9E9E'
    body = [
        rect(8, 38, 26, 24, 4, '#B0BEC5', INK, 4), line(34, 44, 44, 44, INK, 5), line(34, 56, 44, 56, INK, 5),
        path('M8 50 L0 50', None, INK, 6),
    ]
    socket = [rect(62, 32, 30, 36, 5, c, INK, 4), rect(62, 42, 8, 16, 0, INK)]
    if connected:
        body = [g(body, 20, 0)]
    else:
        body += [line(48, 22, 56, 78, '#D32F2F', 6)]
    return ''.join(body + socket)


def p_page(color='#FBFBFB'):
    return path('M22 8 L62 8 L80 26 L80 92 L22 92 Z', color, INK, 5) + path('M62 8 L62 26 L80 26', '#CFD8DC', INK, 4)


def p_folder():
    return path('M8 26 L8 84 L86 84 L86 32 L46 32 L38 22 L12 22 Z', '#FFCA28', INK, 5) + \
        path('M8 44 L92 44 L86 84 L8 84 Z', '#FFD54F', INK, 5)


def p_disk():
    return ''.join([
        path('M12 12 L76 12 L88 24 L88 88 L12 88 Z', '#1E88E5', INK, 5),
        rect(26, 12, 40, 26, 2, '#E3F2FD', INK, 3), rect(52, 16, 8, 16, 1, INK),
        rect(24, 52, 52, 36, 3, '#FBFBFB', INK, 3),
    ])


def p_gamepad():
    return ''.join([
        rect(6, 26, 88, 50, 24, '#546E7A', INK, 4),
        rect(20, 46, 24, 8, 2, '#ECEFF1'), rect(28, 38, 8, 24, 2, '#ECEFF1'),
        circle(66, 44, 6, '#EF5350'), circle(78, 56, 6, '#FFCA28'),
    ])


def p_wrench(color='#78909C'):
    return path('M20 84 L56 48 A 20 20 0 0 1 82 20 L70 34 L74 44 L84 46 L96 34 A 20 20 0 0 1 68 62 L32 96 Z',
                color, INK, 4)


def p_book(color='#1E63D6'):
    return ''.join([
        path('M50 20 Q30 10 8 16 L8 84 Q30 78 50 88 Z', color, INK, 4),
        path('M50 20 Q70 10 92 16 L92 84 Q70 78 50 88 Z', mix(color, '#FFFFFF', 0.3), INK, 4),
        line(18, 34, 40, 34, '#FBFBFB', 4), line(18, 46, 40, 46, '#FBFBFB', 4),
        line(60, 34, 82, 34, '#FBFBFB', 4), line(60, 46, 82, 46, '#FBFBFB', 4),
    ])


def p_globe():
    return ''.join([
        circle(50, 50, 40, '#4FC3F7', INK, 4),
        path('M30 28 Q40 22 46 32 Q40 44 30 40 Z M56 52 Q70 48 74 60 Q66 76 56 70 Z', '#66BB6A', '#2E7D32', 2),
        ellipse(50, 50, 18, 40, None, '#0277BD', 3), line(10, 50, 90, 50, '#0277BD', 3),
    ])


def p_question_block():
    """Quick help: a magnifier over a block."""
    return ''.join([
        rect(8, 8, 52, 64, 8, '#FBFBFB', INK, 4), rect(16, 18, 36, 20, 4, '#80CBC4'),
        line(16, 48, 50, 48, '#B0BEC5', 5), line(16, 58, 40, 58, '#B0BEC5', 5),
        circle(62, 60, 20, '#E1F5FE', INK, 6), line(76, 74, 94, 92, INK, 10),
    ])


# --- variables --------------------------------------------------------------

def token(x, y, w, h, v, sw=2):
    """The mark of a variable: a rounded box filled with its colour."""
    r = min(h, w) * 0.32
    return ''.join([
        rect(x, y, w, h, r, VAR[v], VAR_EDGE[v], sw),
        rect(x + w * 0.12, y + h * 0.16, w * 0.42, h * 0.2, h * 0.1, '#FBFBFB', None, 0, ' fill-opacity="0.55"'),
    ])


# --- operators and comparisons, white on a badge ----------------------------------

def sym_operator(k, color='#FBFBFB', sw=11):
    """k: 1 plus, 2 minus, 3 inclusive or, 4 and, 5 exclusive or."""
    if k == 1:
        return line(50, 24, 50, 76, color, sw) + line(24, 50, 76, 50, color, sw)
    if k == 2:
        return line(24, 50, 76, 50, color, sw)
    if k == 3:
        return poly([(26, 26), (50, 76), (74, 26)], None, color, sw, closed=False)
    if k == 4:
        return poly([(26, 74), (50, 24), (74, 74)], None, color, sw, closed=False)
    return circle(50, 50, 26, None, color, sw - 2) + line(50, 24, 50, 76, color, sw - 3) + \
        line(24, 50, 76, 50, color, sw - 3)


def sym_compare(k, color='#FBFBFB', sw=10):
    """k: 1 equal, 2 different, 3 greater, 4 less, 5 greater or equal, 6 less or equal."""
    if k in (1, 2):
        s = line(24, 40, 76, 40, color, sw) + line(24, 60, 76, 60, color, sw)
        if k == 2:
            s += line(62, 20, 38, 80, color, sw - 2)
        return s
    up = 30 if k in (3, 4) else 22
    lo = 70 if k in (3, 4) else 60
    mid = (up + lo) / 2
    if k in (3, 5):
        s = poly([(30, up), (72, mid), (30, lo)], None, color, sw, closed=False)
    else:
        s = poly([(70, up), (28, mid), (70, lo)], None, color, sw, closed=False)
    if k in (5, 6):
        s += line(28, 80, 72, 80, color, sw)
    return s
