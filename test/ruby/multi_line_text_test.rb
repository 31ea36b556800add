# frozen_string_literal: true

# KAVRO::MultiLineText: a console shown through a screen note in the
# viewport of a desktop.
require "helper"
require "kavro_sim"
KavroSim::Desktop.build(:docking_pane)
require "kavrolib32_win64"
require "model_fixture"

class MultiLineTextTest < Minitest::Test
  include ModelFixture
  MLT = KAVRO::MultiLineText
  RULE = "-" * 50

  def view
    @model.active_view
  end

  def console(x = 40, y = 30)
    MLT.new(x, y)
  end

  def text_of(c)
    c.get_entity.text
  end

  def notes
    @ents.grep(Sketchup::Text)
  end

  def test_no_note_until_the_first_change
    c = console
    assert_nil c.get_entity
    assert_empty notes
    assert_equal [20, 0, true, ""], [c.get_limit, c.count, c.line_numbers_visible?, c.get_intro]
    c.puts("hello")
    assert_equal [c.get_entity], notes
    assert_equal "[001]   hello\n", text_of(c)
    assert_equal [40.0 / view.vpwidth, 30.0 / view.vpheight], KavroSim::Host.note_position(c.get_entity)
  end

  def test_the_limit_keeps_the_newest_lines_with_their_numbers
    c = console
    c.set_limit(3)
    %w[a b c d e].each { |s| c.puts(s) }
    assert_equal "[003]   c\n[004]   d\n[005]   e\n", text_of(c)
    assert_equal 5, c.count
    c.set_limit(1)
    assert_equal "[005]   e\n", text_of(c), "lowering the limit drops the oldest at once"
    { 0 => 1, 5000 => 1000, 7 => 7 }.each do |given, kept|
      c.set_limit(given)
      assert_equal kept, c.get_limit
    end
    assert_raises(TypeError) { c.set_limit(nil) }
  end

  def test_print_continues_the_last_line
    c = console
    c.print("x")
    assert_equal [1, "[001]   x\n"], [c.count, text_of(c)]
    c.print("y")
    assert_equal [1, "[001]   xy\n"], [c.count, text_of(c)]
    c.puts("two\nrows")
    assert_equal [2, "[001]   xy\n[002]   two\nrows\n"], [c.count, text_of(c)]
  end

  def test_numbers_intro_and_clearing
    c = console
    c.set_limit(1000)
    6.times { c.puts("x") }
    c.puts("seven")
    assert_includes text_of(c), "[007]   seven\n"
    993.times { c.puts("x") }
    assert text_of(c).end_with?("[999]   x\n[1000]   x\n")

    c.clear
    c.set_intro("Tools")
    assert_equal "#{RULE}\n\nTools\n\n#{RULE}\n\n", text_of(c)
    c.puts("a")
    c.show_line_numbers(false)
    refute c.line_numbers_visible?
    assert_equal "#{RULE}\n\nTools\n\n#{RULE}\n\na\n", text_of(c)
    assert_equal 1, c.count
    intro = c.get_intro
    intro << "!"
    assert_equal "Tools", c.get_intro, "the intro given back is a copy"
  end

  def test_texts_are_strings
    c = console
    stringish = Object.new
    def stringish.to_str
      "via to_str"
    end
    c.puts(stringish)
    assert_equal "[001]   via to_str\n", text_of(c)
    [-> { c.puts(1) }, -> { c.print(nil) }, -> { c.set_intro(:sym) }].each { |call| assert_raises(TypeError) { call.call } }
    given = +"kept"
    c.puts(given)
    given << " changed"
    assert_equal "[002]   kept\n", text_of(c).lines.last
  end

  # The note's text is UTF-8: every line and intro is held in UTF-8 from the
  # moment it is given, so no later update meets text it cannot join.
  def test_lines_in_other_encodings_are_held_in_utf8
    c = console
    c.set_intro("caf\u00e9".encode("UTF-16LE"))
    c.puts("\u00e9t\u00e9".encode("UTF-32BE"))
    c.print(" \u20ac".encode("Windows-1252"))
    c.puts("caf\xC3\xA9".b) # bytes without an encoding are taken as UTF-8
    c.puts("\u00fc")
    text = "#{RULE}\n\ncaf\u00e9\n\n#{RULE}\n\n[001]   \u00e9t\u00e9 \u20ac\n[002]   caf\u00e9\n[003]   \u00fc\n"
    assert_equal text, text_of(c)
    assert_equal [Encoding::UTF_8, "caf\u00e9"], [c.get_intro.encoding, c.get_intro]

    # Text without a UTF-8 form is refused when it is given, and nothing changes.
    ["\xFF".b.force_encoding("UTF-16LE"), "\x81".b.force_encoding("Shift_JIS"), "+AGEAYg-".b.force_encoding("UTF-7")]
      .each do |bad|
        [-> { c.puts(bad) }, -> { c.print(bad) }, -> { c.set_intro(bad) }].each do |call|
          assert_raises(EncodingError, bad.encoding.name) { call.call }
        end
      end
    assert_equal [3, text, "caf\u00e9"], [c.count, text_of(c), c.get_intro]
    c.puts("more")
    assert text_of(c).end_with?("[004]   more\n")
  end

  def test_a_deleted_note_is_made_again
    c = console
    c.puts("a")
    note = c.get_entity
    note.erase!
    assert_nil c.get_entity
    c.puts("b")
    refute_nil c.get_entity
    refute_same note, c.get_entity
    assert_equal "[001]   a\n[002]   b\n", text_of(c)
  end

  def test_remove_erases_the_note_and_empties_the_console
    c = console
    c.puts("a")
    note = c.get_entity
    note.material = "Red"
    c.remove
    refute note.valid?
    assert_nil c.get_entity
    assert_equal 0, c.count
    assert_empty notes
    c.remove # nothing left to erase
    c.puts("b")
    assert_equal "[001]   b\n", text_of(c)
  end

  def test_set_entity_takes_a_text_only
    c = console
    note = @model.add_note("mine", 0.5, 0.5)
    c.set_entity(note)
    assert_same note, c.get_entity
    assert_equal "", note.text
    [nil, 5, @ents.add_cpoint([0, 0, 0])].each do |bad|
      e = assert_raises(TypeError) { c.set_entity(bad) }
      assert_equal "Expected a Sketchup::Text object!", e.message
    end
  end

  def test_a_copy_has_its_own_lines_and_note
    c = console
    c.set_intro("intro")
    c.puts("shared")
    copy = c.dup
    assert_nil copy.get_entity
    assert_equal 1, copy.count
    copy.print(" more")
    assert_equal "[001]   shared more\n", text_of(copy).lines.last
    c.show_line_numbers(true)
    assert_equal "[001]   shared\n", text_of(c).lines.last, "the original's line is its own"
    refute_same c.get_entity, copy.get_entity
    assert_equal 2, notes.size
  end

  def test_positions_follow_the_viewport
    w = view.vpwidth
    h = view.vpheight
    c = console(w / 2, h / 4)
    assert_equal [w / 2, h / 4], c.get_position
    KavroSim::Host.viewport_size = [0, 0]
    assert_equal [0, 0], c.get_position, "no stand-in size when reading"
    d = console(400, 300)
    KavroSim::Host.viewport_size = [1600, 1200]
    assert_equal [800, 600], d.get_position, "an empty viewport counts as 800 by 600"
  end

  def test_set_position_moves_the_note_to_the_pixel
    c = console
    c.puts("a")
    c.set_position(100, 50)
    note = c.get_entity
    assert note.valid?
    fx, fy = KavroSim::Host.note_position(note)
    assert_in_delta 100.0 / view.vpwidth, fx, 1e-6
    assert_in_delta 50.0 / view.vpheight, fy, 1e-6
    assert_equal [100, 50], c.get_position
    assert_equal "[001]   a\n", note.text
    assert_equal 1, notes.size, "the note was moved, not copied"
    assert_empty @ents.grep(Sketchup::Group)
  end

  def test_set_position_closes_open_editing_contexts_first
    c = console
    c.puts("a")
    outer = @ents.add_group
    inner = outer.entities.add_group
    @model.active_path = [outer, inner]
    c.set_position(200, 100)
    assert_nil @model.active_path
    assert_in_delta 200.0 / view.vpwidth, KavroSim::Host.note_position(c.get_entity)[0], 1e-6
  end

  def test_set_position_stops_at_a_leader_and_at_a_host_that_never_closes
    c = console
    labelled = @ents.add_text("label", [0, 0, 0], [1, 1, 0])
    c.set_entity(labelled)
    c.set_position(10, 10)
    assert_same labelled, c.get_entity
    assert_equal [0, 0, 0], labelled.point.to_a, "a text with a leader is not moved"
    assert_equal [10, 10], c.get_position

    c.remove
    c.puts("a")
    other = @ents.add_group.entities
    @model.define_singleton_method(:close_active) { true }
    @model.define_singleton_method(:active_entities) { other }
    c.set_position(30, 30)
    assert c.get_entity.valid?
  end

  def test_console_survives_collection_and_compaction
    c = console
    c.set_intro("intro")
    %w[a b].each { |s| c.puts(s.dup) }
    GC.start
    ModelFixture.compact_heap
    c.puts("c")
    assert_equal "#{RULE}\n\nintro\n\n#{RULE}\n\n[001]   a\n[002]   b\n[003]   c\n", text_of(c)
    calls = [-> { c.print("!"); text_of(c).lines.last }]
    assert_equal ["[003]   c!\n"], KavroTest.answers_under_gc_stress(calls)
  end

  # Collects (finalizers run after the collection) until the notes are erased
  # or it is plain they stay.
  def collect_until_erased(notes)
    20.times do
      GC.start
      Thread.pass
      break if notes.none?(&:valid?)
    end
  end

  def test_a_collected_console_erases_its_note
    made = Thread.new do
      Array.new(4) do |i|
        t = MLT.new(10, 10)
        t.puts("console #{i}")
        t.get_entity
      end
    end.value
    assert made.all?(&:valid?)
    collect_until_erased(made)
    assert made.none?(&:valid?), "#{made.count(&:valid?)} notes left"
    assert_empty notes
  end

  # Ruby hands a copy the finalizer of its original: still, whichever of the
  # two is collected erases its own note and no other.
  def test_a_collected_copy_or_original_erases_only_its_own_note
    c = console
    c.puts("original")
    survivor = nil
    collected = Thread.new do
      copies = %i[dup clone].map { |how| c.public_send(how).tap { |copy| copy.puts("copy") }.get_entity }
      original = console
      original.puts("original")
      survivor = original.dup
      survivor.puts("copy")
      copies << original.get_entity
    end.value
    collect_until_erased(collected)
    assert collected.none?(&:valid?), "#{collected.count(&:valid?)} notes of collected consoles left"
    assert c.get_entity && survivor.get_entity, "a collected console erased another's note"
    assert_equal [c.get_entity, survivor.get_entity].sort_by(&:object_id), notes.sort_by(&:object_id)
  end

  def test_methods_check_their_receiver
    bare = MLT.allocate
    bare.puts("works without initialize")
    assert_equal "[001]   works without initialize\n", bare.get_entity.text
    assert_raises(TypeError) { MLT.instance_method(:count).bind_call(Object.new) }
    assert_raises(ArgumentError) { MLT.new(1) }
  end
end
