// The style registry is shared by the whole process, so expected class names are asked of it.

#include <Richmark/impl/html_text.h>

#include <gtest/gtest.h>

namespace {

// Asking for a style registers it if it is new, so the answer is the same whether the test or the
// code under test asks first. A wrong style in the output still shows, because it has a different
// class.
std::string classOf(const std::string& style)
{
    return formatting_options::get_style_id(style);
}

std::string span(const std::string& style)
{
    return "<span class=\"" + classOf(style) + "\">";
}

formatting_options bold()
{
    formatting_options options;
    options.bold = true;
    return options;
}

} // namespace

TEST(FormattingOptions, ParagraphTagsCarryAlignmentIndentsAndListMembership)
{
    // Without any paragraph setting the tag carries no class attribute at all.
    EXPECT_EQ(formatting_options().get_par_str(), "<p>");
    EXPECT_EQ(formatting_options().get_par_str_closing_token(), "</p>\n");

    // In align, 1 is right, 2 is centre and 3 is justified. The block indent is the left indent
    // divided by 36 and cut towards zero: 36 gives 1, 35 gives 0 and -40 gives -1. The comparison
    // is exact, so the order of the declarations matters too.
    const struct
    {
        // Lambdas without captures convert to this plain function pointer, which lets each table
        // row carry its own change.
        void (*set)(formatting_options&);
        // Everything before the class attribute, odd spacing included: "<p " followed by " class"
        // leaves two spaces in the expected tag.
        std::string tagAndAttributes;
        std::string style;
    } cases[] = {
        {[](formatting_options& o) { o.align = 2; }, "<p  align=\"center\"", "text-align:center;"},
        {[](formatting_options& o) { o.align = 1; }, "<p  align=\"right\"", "text-align:right;"},
        {[](formatting_options& o) { o.align = 3; }, "<p  align=\"justify\"", "text-align:justify;"},
        {[](formatting_options& o) { o.left_indent = 36; }, "<p ", "margin-left:36pt;-qt-block-indent:1;"},
        {[](formatting_options& o) { o.left_indent = 35; }, "<p ", "margin-left:35pt;-qt-block-indent:0;"},
        {[](formatting_options& o) { o.left_indent = -40; }, "<p ", "margin-left:-40pt;-qt-block-indent:-1;"},
        {[](formatting_options& o) { o.first_indent = 12; o.right_indent = 5; o.space_before = 6; o.space_after = 3; },
         "<p ", "text-indent:12pt;margin-right:5pt;margin-top:6pt;margin-bottom:3pt;"},
        {[](formatting_options& o) { o.list_item = true; }, "<li ", "-qt-list-indent: 1;"},
        {[](formatting_options& o) { o.list_item = true; o.align = 2; }, "<li  align=\"center\"",
         "text-align:center;-qt-list-indent: 1;"},
    };
    for (const auto& [set, tagAndAttributes, style] : cases) {
        SCOPED_TRACE(style);
        formatting_options options;
        set(options);
        EXPECT_EQ(options.get_par_str(), tagAndAttributes + " class=\"" + classOf(style) + "\">");
    }
    formatting_options item;
    item.list_item = true;
    EXPECT_EQ(item.get_par_str_closing_token(), "</li>\n");
}

TEST(FormattingOptions, EqualityIgnoresParagraphGeometry)
{
    // All the ignored fields are changed in b at once, and it must still equal a. The fields that
    // do count are then changed one at a time.
    formatting_options a;
    formatting_options b;
    b.keep_font_size = true;
    b.left_indent = b.right_indent = b.first_indent = b.space_before = b.space_after = 7;
    b.align = 3;
    b.in_table = true;
    EXPECT_TRUE(a == b);
    for (auto change : std::initializer_list<void (*)(formatting_options&)>{
             [](formatting_options& o) { o.list_item = true; },
             [](formatting_options& o) { o.list_type = ListType::numbered; },
             [](formatting_options& o) { o.vert_offset = 1; },
             [](formatting_options& o) { o.highlight = 1; },
             [](formatting_options& o) { o.back_color.b = 0; },
             [](formatting_options& o) { o.font.family = 1; },
             [](formatting_options& o) { o.font.name = "A"; }}) {
        // A fresh object for each change leaves exactly one field different from a, so a field
        // dropped from the comparison cannot hide behind another.
        formatting_options c;
        change(c);
        EXPECT_FALSE(a == c);
    }
}

TEST(FormattingOptions, ClassesAreNumberedByRegistrationAndListedByStyleText)
{
    // Unlikely keys, so that this test owns the order it checks.
    const std::string later = formatting_options::get_style_id("zz-test:b;");
    // Registered second but sorting first, this style tells the two orders apart: its number is
    // the higher one, while its rule has to come first in the list.
    const std::string earlier = formatting_options::get_style_id("zz-test:a;");
    EXPECT_EQ(formatting_options::get_style_id("zz-test:b;"), later);
    // The number follows the three letters "cls".
    const int laterNumber = std::stoi(later.substr(3));
    EXPECT_EQ(earlier, "cls" + std::to_string(laterNumber + 1));
    // Numbering starts at 0, so when the newest class has number n + 1 the registry holds n + 2
    // styles. This needs both keys to be new to the process.
    EXPECT_EQ(formatting_options::styles.size(), size_t(laterNumber + 2));

    const std::string styles = formatting_options::get_styles();
    const auto earlierRule = styles.find("." + earlier + " {zz-test:a;}\n");
    const auto laterRule = styles.find("." + later + " {zz-test:b;}\n");
    ASSERT_NE(earlierRule, std::string::npos);
    ASSERT_NE(laterRule, std::string::npos);
    EXPECT_LT(earlierRule, laterRule);
}

TEST(Formatter, ReusesClosesAndNestsSpans)
{
    formatter f;
    // Even default options open a span when none is open; asking again with the same options then
    // writes nothing.
    EXPECT_EQ(f.format(formatting_options()), span(""));
    EXPECT_EQ(f.format(formatting_options()), "");
    EXPECT_EQ(f.open_spans.size(), 1u);

    formatter g;
    EXPECT_EQ(g.format(bold()), span("font-weight:bold;"));
    formatting_options boldItalic = bold();
    boldItalic.italic = true;
    // A nested span declares only what differs from the one around it, so bold is not repeated
    // here.
    EXPECT_EQ(g.format(boldItalic), span("font-style:italic;"));
    // Bold is still open one level out, so going back closes the inner span instead of opening
    // another.
    EXPECT_EQ(g.format(bold()), "</span>");
    EXPECT_EQ(g.open_spans.size(), 1u);
    // No open span has the default options, so a third style is nested inside bold and must switch
    // the weight off explicitly.
    EXPECT_EQ(g.format(formatting_options()), span("font-weight:normal;"));
    // close only returns the end tags and leaves the record of open spans as it was. clear has to
    // follow before the formatter starts on new text, or later calls would count on spans already
    // ended.
    EXPECT_EQ(g.close(), "</span></span>");
    EXPECT_EQ(g.open_spans.size(), 2u);
    g.clear();
    EXPECT_TRUE(g.open_spans.empty());
    EXPECT_EQ(g.close(), "");
}

TEST(Formatter, WritesEachDeclarationThatDiffers)
{
    // Font sizes and vertical offsets are in half-points. A size of 24 is 12pt, written as 11pt
    // unless keep_font_size is set, and an offset of -6 becomes -3pt. The blue value 300 keeps
    // only its low byte, 0x2c. Highlights 8, 17 and -1 give a declaration with no value.
    const struct
    {
        void (*set)(formatting_options&);
        std::string style;
    } cases[] = {
        {[](formatting_options& o) { o.all_caps = true; }, "text-transform:uppercase;"},
        {[](formatting_options& o) { o.underline = true; }, "text-decoration:underline;"},
        {[](formatting_options& o) { o.font_size = 24; }, "font-size:11pt;"},
        {[](formatting_options& o) { o.font_size = 24; o.keep_font_size = true; }, "font-size:12pt;"},
        {[](formatting_options& o) { o.fore_color = {255, 0, 16}; }, "color:#ff0010;"},
        {[](formatting_options& o) { o.back_color = {1, 2, 300}; }, "background-color:#01022c;"},
        {[](formatting_options& o) { o.highlight = 7; }, "background-color:yellow;"},
        {[](formatting_options& o) { o.highlight = 8; }, "background-color:;"},
        {[](formatting_options& o) { o.highlight = 17; }, "background-color:;"},
        {[](formatting_options& o) { o.highlight = -1; }, "background-color:;"},
        {[](formatting_options& o) { o.vert_offset = -6; }, "position:relative;top:-3pt;"},
        {[](formatting_options& o) { o.font = {1, ""}; }, "font-family:'serif';"},
        {[](formatting_options& o) { o.font = {0, "Arial"}; }, "font-family:'Arial';"},
        {[](formatting_options& o) { o.bold = o.italic = true; o.fore_color = {0, 0, 0}; },
         "font-weight:bold;font-style:italic;color:#000000;"},
    };
    for (const auto& [set, style] : cases) {
        SCOPED_TRACE(style);
        formatting_options options;
        set(options);
        // A new formatter for each case has no outer span to inherit from, so the result depends
        // on this case's options alone.
        formatter f;
        EXPECT_EQ(f.format(options), span(style));
    }

    // Going back to the default colour inside a red span needs a declaration of its own, because a
    // nested span would otherwise inherit the red.
    formatting_options red;
    red.fore_color = {255, 0, 0};
    formatter f;
    f.format(red);
    EXPECT_EQ(f.format(formatting_options()), span("color:WindowText;"));
}

TEST(Formatter, SubAndSuperscriptRunsKeepOneSpan)
{
    // In vert_align, 1 is subscript and 2 is superscript.
    formatting_options normal;
    normal.font_size = 24;
    formatting_options super = normal;
    super.vert_align = 2;
    formatting_options sub = normal;
    sub.vert_align = 1;

    for (const bool keep : {false, true}) {
        normal.keep_font_size = super.keep_font_size = keep;
        formatter f;
        f.format(normal);
        // The 12pt text shrinks to two thirds, 8pt, when sizes are kept, and to one point less,
        // 7pt, when they are not. The reduction applies once: repeated calls must not shrink the
        // size again or open further spans.
        EXPECT_EQ(f.format(super), span(keep ? "font-size:8pt;vertical-align:super;"
                                              : "font-size:7pt;vertical-align:super;"));
        // The run goes on in the same span, however long it is.
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(f.format(super), "");
        EXPECT_EQ(f.open_spans.size(), 2u);
    }

    // From subscript straight to superscript: the subscript span closes first.
    normal.keep_font_size = super.keep_font_size = false;
    formatter f;
    f.format(normal);
    f.format(sub);
    // Left open, the subscript span would enclose the superscript one. Both are direct children of
    // the normal span, which is why a single end tag leads back to it afterwards.
    EXPECT_EQ(f.format(super), "</span>" + span("font-size:7pt;vertical-align:super;"));
    EXPECT_EQ(f.format(normal), "</span>");

    // Without an outer span the reduced default size is written too.
    formatter g;
    formatting_options plainSuper;
    plainSuper.vert_align = 2;
    EXPECT_EQ(g.format(plainSuper), span("font-size:7pt;vertical-align:super;"));
}

TEST(Formatter, SpansOpenedAgainKeepTheirOwnClasses)
{
    // One formatter opens the same spans paragraph after paragraph; spans that differ only in how
    // sizes are written, or in the span they open inside, still get their own class, and so do more
    // kinds of spans than a paragraph holds.
    formatting_options large;
    // large and kept have the same font size and differ only in keep_font_size, yet they must come
    // out as 11pt and 12pt.
    large.font_size = 24;
    formatting_options kept = large;
    kept.keep_font_size = true;
    formatting_options boldLarge = large;
    boldLarge.bold = true;
    formatting_options raised = kept;
    raised.vert_align = 2;
    formatter f;
    // The second and third rounds repeat the requests of the first, so a class remembered for the
    // wrong options or the wrong outer span would show up there.
    for (int paragraph = 0; paragraph < 3; ++paragraph) {
        SCOPED_TRACE(paragraph);
        EXPECT_EQ(f.format(large), span("font-size:11pt;"));
        EXPECT_EQ(f.format(boldLarge), span("font-weight:bold;"));
        f.clear();
        // Inside large only the weight was written; with no span open the same options need the
        // size as well.
        EXPECT_EQ(f.format(boldLarge), span("font-weight:bold;font-size:11pt;"));
        f.clear();
        EXPECT_EQ(f.format(kept), span("font-size:12pt;"));
        EXPECT_EQ(f.format(raised), span("font-size:8pt;vertical-align:super;"));
        f.clear();
        // The style text equals the nested one above, since a raised run writes its reduced size
        // in either place.
        EXPECT_EQ(f.format(raised), span("font-size:8pt;vertical-align:super;"));
        f.clear();
        for (int size = 1; size <= 40; ++size) {
            formatting_options options;
            // The size is chosen so that the reduced value equals the loop variable: for 40 it is
            // 82 half-points, or 41pt, written as 40pt.
            options.font_size = 2 * size + 2;
            EXPECT_EQ(f.format(options), span("font-size:" + std::to_string(size) + "pt;"));
            f.clear();
        }
    }
}

TEST(HtmlText, PutsTheSpanForTheCurrentOptionsBeforeTheText)
{
    formatting_options options;
    // The text keeps a pointer to the options, so the change to bold further down takes effect at
    // the next write without being passed in. The options must outlive it.
    html_text text(&options);
    text.write('H');
    text.write("i");
    options.bold = true;
    text.write(std::string("!"));
    EXPECT_EQ(text.str, span("") + "Hi" + span("font-weight:bold;") + "!");
    text.clear();
    // clear empties the text and the open spans together; a span left over would make the next
    // write omit its opening tag.
    EXPECT_TRUE(text.str.empty());
    EXPECT_TRUE(text.fmt.open_spans.empty());
}

// Two digits is a minimum, not a limit: 0xfff keeps all three.
TEST(Hex, WritesAtLeastTwoLowerCaseDigits)
{
    EXPECT_EQ(hex(0), "00");
    EXPECT_EQ(hex(9), "09");
    EXPECT_EQ(hex(0xab), "ab");
    EXPECT_EQ(hex(0xfff), "fff");
}

TEST(Formatter, ReturnsToAnOuterSpanAtAnyDepth)
{
    // Deeper than a few levels the formatter finds open spans through an index: the same answers.
    for (const int depth : {3, 40}) {
        SCOPED_TRACE(depth);
        formatter f;
        std::vector<formatting_options> levels;
        for (int level = 0; level < depth; ++level) {
            formatting_options options;
            // Every level gets a size of its own, so no two are equal: level 0 is 2 half-points,
            // written as 0pt, and level 39 is 80, written as 39pt.
            options.font_size = 2 * (level + 1);
            levels.push_back(options);
            EXPECT_EQ(f.format(options), span("font-size:" + std::to_string(level) + "pt;"));
        }
        std::string closes;
        // Levels 0 and 1 stay open, so depth - 2 spans close: one for depth 3 and 38 for depth 40.
        for (int level = depth - 1; level > 1; --level)
            closes += "</span>";
        EXPECT_EQ(f.format(levels[1]), closes);
        EXPECT_EQ(f.open_spans.size(), 2u);
        // The deepest level was closed by the step before, so it must be opened anew, now directly
        // inside level 1. Going back to level 0 therefore closes two spans, whatever the depth.
        EXPECT_EQ(f.format(levels[depth - 1]), span("font-size:" + std::to_string(depth - 1) + "pt;"));
        EXPECT_EQ(f.format(levels[0]), "</span></span>");
        f.clear();
        // After clear nothing from the earlier nesting may be found again. Level 0 is not open any
        // more, so asking for it inside level 1 opens a span instead of closing one.
        EXPECT_EQ(f.format(levels[1]), span("font-size:1pt;"));
        EXPECT_EQ(f.format(levels[0]), span("font-size:0pt;"));
    }
}
