/*
 * Builds the template keys a test walks, as triples of type t, subtype s and variant v, and a
 * sample record for each key. blockKinds appends the block kinds group by group. lookedUpKeys
 * copies that list and appends the light substitutes, the type 18 and 19 keys and the header and
 * default keys. representative turns any of these keys into a record.
 */
#include "blockkinds.h"

using toolchain::TemplateKey;

namespace testing_support {

std::vector<TemplateKey> blockKinds()
{
    std::vector<TemplateKey> k;
    // Appends one key per listed variant under type t and subtype s. For example, add(11, 13, {10,
    // 15}) gives {11, 13, 10} and {11, 13, 15}.
    auto add = [&](int t, int s, std::initializer_list<int> vs) {
        for (int v : vs)
            k.push_back({t, s, v});
    };
    for (int s : {10, 11, 17})
        add(10, s, {10, 11, 12});
    for (int s = 12; s <= 15; ++s)
        add(10, s, {13, 14});
    add(10, 16, {10});
    add(11, 10, {10, 12, 13});
    add(11, 11, {10, 11, 12, 13});
    add(11, 12, {10, 11, 14, 16, 17});
    add(11, 13, {10, 15});
    add(12, 10, {10, 11});
    add(12, 11, {10});
    add(12, 12, {10, 12});
    add(12, 13, {10, 13});
    add(12, 14, {12});
    for (int s : {10, 11, 17, 18})
        add(13, s, {10, 11});
    for (int s = 12; s <= 16; ++s)
        add(13, s, {12, 13});
    for (int s = 10; s <= 14; ++s)
        add(14, s, {11, 12});
    add(14, 15, {11, 12, 13});
    // Types 15 and 16 share this layout: twelve keys for subtypes 10 to 15 and five for subtypes
    // 16 to 20.
    for (int t : {15, 16}) {
        for (int s = 10; s <= 15; ++s)
            add(t, s, {10, 11});
        for (int s = 16; s <= 20; ++s)
            add(t, s, {10});
    }
    add(15, 21, {11});
    add(17, 10, {10, 11});
    for (int s = 11; s <= 15; ++s)
        add(17, s, {10});
    add(17, 16, {10, 11, 12, 13, 14});
    return k;
}

// None of these four keys comes out of blockKinds, which gives type 13 subtype 12 only variants 12
// and 13, and types 15 and 16 at subtype 16 only variant 10.
bool isLightSubstitute(TemplateKey key)
{
    return key == TemplateKey{13, 12, 14} || key == TemplateKey{13, 12, 15} || key == TemplateKey{15, 16, 11} ||
           key == TemplateKey{16, 16, 11};
}

std::vector<TemplateKey> lookedUpKeys()
{
    std::vector<TemplateKey> k = blockKinds();
    for (TemplateKey s : {TemplateKey{13, 12, 14}, TemplateKey{13, 12, 15}, TemplateKey{15, 16, 11},
                          TemplateKey{16, 16, 11}})
        k.push_back(s);
    for (int t : {18, 19}) {
        for (int s = 10; s <= 17; ++s)
            k.push_back({t, s, 10});
        k.push_back({t, 18, 11});
        k.push_back({t, 18, 12});
    }
    k.push_back(toolchain::HeaderKey);
    k.push_back(toolchain::DefaultKey);
    return k;
}

program::GrafoRecord representative(TemplateKey key)
{
    program::GrafoRecord r;
    r.Type = static_cast<uint8_t>(key.Type);
    r.Subtype = static_cast<uint8_t>(key.Subtype);
    r.Variant = static_cast<uint8_t>(key.Variant);
    r.Arg1 = 1;
    // For example, {18, 10, 10} gets 300, {11, 13, 15} gets 129 and {10, 10, 10} gets 2.
    r.Arg2 = key.Type >= 18 ? 300 : key.Type == 11 && key.Subtype == 13 ? 129 : 2;
    r.Result = 1;
    r.Text = key.Type == 10 ? QStringLiteral("AB") : key.Type == 11 ? QStringLiteral("A-C") : QStringLiteral("Fin");
    for (int i = 0; i < 6; ++i)
        r.Payload[i] = static_cast<uint8_t>(i * 40);
    return r;
}

} // namespace testing_support
