# frozen_string_literal: true

# Builds the table of the host's published Ruby API from the vendor's stubs
# (one Ruby file per class or module, with YARD comments):
#
#   ruby tools/host_api/table.rb STUBS_DIR OUTPUT
#
# STUBS_DIR is the directory that holds the stubs' own stubs/ folder (or that
# folder itself). The table lists, one row per line and one tab between
# fields, what a plug-in can reach in the host:
#
#   class    NAME  SUPERCLASS  VERSION
#   module   NAME  -           VERSION
#   include  NAME  MODULE
#   const    NAME  CONSTANT
#   imethod  NAME  METHOD  ARGS  PARAMS  RETURNS  VERSION  BLOCK  (instance method)
#   smethod  NAME  METHOD  ARGS  PARAMS  RETURNS  VERSION  BLOCK  (class or module method)
#   func     Object METHOD ARGS  PARAMS  RETURNS  VERSION  BLOCK  (top-level function)
#
# A method has one row per argument count it takes: ARGS is the count, or
# "N+" for N or more. PARAMS lists the documented types of the arguments of
# that count (";" between arguments, "|" between alternatives, "-" when
# none are documented, "*" before the type of the repeated argument);
# RETURNS the documented answer types ("|" between them, "-" when none is
# documented). VERSION is the host version that added the method or that
# form of it, as MAJOR.MINOR (SketchUp 2017 is 17.0; a maintenance release
# counts as its version: 8.0 M1 is 8.0). BLOCK is "yield" when that form
# takes a block, else "-".
require "set"

module HostApiTable
  module_function

  # "SketchUp 8.0 M1" => "8.0", "SketchUp 2020.1" => "20.1", "LayOut 2018"
  # => "18.0", "SU8 M1" => "8.0".
  def version(text)
    m = text.to_s.match(/(?:SketchUp|LayOut|SU)\s*(\d+)(?:\.(\d+))?/)
    return nil unless m

    major = m[1].to_i
    major -= 2000 if major >= 2000
    format("%d.%d", major, (m[2] || "0").to_i)
  end

  def version_key(text)
    text.split(".").map(&:to_i)
  end

  def later(a, b)
    return a || b if a.nil? || b.nil?

    (version_key(a) <=> version_key(b)) >= 0 ? a : b
  end

  # Splits at commas that are outside brackets and quotes.
  def split_top(text, separator = ",")
    parts = []
    depth = 0
    quote = nil
    current = +""
    text.each_char do |ch|
      if quote
        quote = nil if ch == quote
      elsif ch == '"' || ch == "'"
        quote = ch
      elsif "([{<".include?(ch)
        depth += 1
      elsif ")]}>".include?(ch)
        depth -= 1
      elsif ch == separator && depth.zero?
        parts << current.strip
        current = +""
        next
      end
      current << ch
    end
    parts << current.strip unless current.strip.empty?
    parts
  end

  # The positional parameters of a signature: [[name, :req|:opt|:rest], ...].
  def parameters(signature)
    inside = signature[/\((.*)\)\s*(?:\{.*\})?\s*\z/m, 1]
    return [] if inside.nil? || inside.strip.empty?

    list = split_top(inside).filter_map do |param|
      case param
      when "..." then ["...", :rest]
      when /\A&/ then nil
      when /\A\*\*/ then nil
      when /\A\*(\w*)/ then [Regexp.last_match(1), :rest]
      when /\A(\w+):/ then nil
      when /\A(\w+)\s*=/ then [Regexp.last_match(1), :opt]
      when /\A(\w+)\z/ then [Regexp.last_match(1), :req]
      else raise ArgumentError, "cannot read the parameter #{param.inspect} of #{signature.inspect}"
      end
    end
    # "point1, point2, point3, ...": more like the last named one may follow.
    if list.size > 1 && list.last[0] == "..."
      list.pop
      list << [list[-1][0], :rest]
    end
    list
  end

  # "[Geom::Point3d, Array(Float, Float, Float)]" => ["Geom::Point3d",
  # "Array(Float,Float,Float)"].
  def types(text)
    return [] if text.nil?

    split_top(text).map { |t| t.gsub(/\s+/, "") }.reject(&:empty?)
  end

  # One comment block: its tags, with those of each @overload kept apart.
  class Doc
    attr_reader :overloads, :params, :returns, :version, :notes
    attr_accessor :yields

    Overload = Struct.new(:signature, :params, :returns, :notes, :yields)

    def initialize(lines)
      @overloads = []
      @params = {}
      @returns = []
      @notes = []
      @version = nil
      read(lines)
    end

    private

    def read(lines)
      target = nil
      last = nil
      lines.each do |raw|
        text = raw.sub(/\A\s*#/, "")
        text = text.sub(/\A /, "")
        indent = text[/\A */].size
        body = text.strip
        if indent.zero? && body.start_with?("@")
          target = nil
          last = nil
        end
        if body.start_with?("@overload ")
          target = Overload.new(body.sub("@overload ", "").strip, {}, [], [], false)
          @overloads << target
          next
        end
        scope = target && indent >= 2 ? target : self
        case body
        when /\A@param\s+\[([^\]]*)\]\s+(\w+)\s*(.*)\z/
          last = (scope == self ? @params : scope.params)[Regexp.last_match(2)] =
            { types: HostApiTable.types(Regexp.last_match(1)), text: +Regexp.last_match(3) }
        when /\A@param\s+(\w+)\s+\[([^\]]*)\]\s*(.*)\z/
          last = (scope == self ? @params : scope.params)[Regexp.last_match(1)] =
            { types: HostApiTable.types(Regexp.last_match(2)), text: +Regexp.last_match(3) }
        when /\A@return\s+\[([^\]]*)\]\s*(.*)\z/
          list = scope == self ? @returns : scope.returns
          list.concat(HostApiTable.types(Regexp.last_match(1)))
          # "... or nil if unsuccessful": the description adds the nil
          # the types leave out.
          last = { text: +Regexp.last_match(2), returns: list }
        when /\A@yield/
          scope.yields = true
          last = nil
        when /\A@version\s+(.*)\z/
          @version = HostApiTable.version(Regexp.last_match(1))
          last = nil
        when /\A@note\s+(.*)\z/
          last = { text: +Regexp.last_match(1) }
          (scope == self ? @notes : scope.notes) << last
        when /\A@/
          last = nil
        else
          last[:text] << " " << body if last && !body.empty?
        end
        last_returns_nil(last)
      end
    end

    def last_returns_nil(last)
      return unless last && last[:returns] && last[:text].match?(/\bnil\b/)

      last[:returns] << "nil" unless last[:returns].include?("nil")
    end
  end

  Form = Struct.new(:count, :rest, :params, :returns, :version, :yields)

  # The argument counts of one method, each with its parameter types,
  # answer types and version.
  def forms(name, def_signature, doc, method_version)
    sources = if doc.overloads.empty?
                [[def_signature, doc.params, doc.returns, doc.notes, doc.yields]]
              else
                doc.overloads.map do |o|
                  [o.signature, doc.params.merge(o.params), o.returns.empty? ? doc.returns : o.returns, o.notes,
                   o.yields || doc.yields || o.signature.include?("{")]
                end
              end
    by_count = {}
    sources.each do |signature, params, returns, notes, yields|
      signature = "#{name}#{signature[/\(.*/m]}" if signature.include?("(")
      list = parameters(signature)
      form_version = method_version
      notes.each do |note|
        v = note[:text][/\AAdded in (SketchUp [\d.]+(?: M\d)?)/, 1]
        form_version = later(form_version, version(v)) if v
      end
      all_notes = doc.notes + notes
      required = list.count { |_, kind| kind == :req }
      optional = list.count { |_, kind| kind == :opt }
      rest = list.any? { |_, kind| kind == :rest }
      (required..required + optional).each do |count|
        used = list.first(count + (rest && count == required + optional ? 1 : 0))
        v = form_version
        used.each do |pname, kind|
          next if kind == :req

          v = later(v, param_version(pname, params[pname], all_notes))
        end
        type_list = used.map do |pname, kind|
          t = (params[pname] && params[pname][:types]) || []
          t = ["-"] if t.empty?
          kind == :rest ? t.map { |x| "*#{x}" } : t
        end
        key = rest && count == required + optional ? "#{count}+" : count.to_s
        merge_form(by_count, key, Form.new(count, rest && count == required + optional, type_list, returns, v, yields))
      end
    end
    by_count
  end

  def param_version(name, param, notes)
    texts = notes.map { |n| n[:text] }.select { |t| t.include?(name) }
    texts << param[:text] if param
    found = nil
    texts.each do |t|
      v = t[/added in (S(?:U|ketchUp )\s*[\d.]+(?: M\d)?)/i, 1]
      found = later(found, version(v)) if v
    end
    found
  end

  def merge_form(by_count, key, form)
    old = by_count[key]
    unless old
      by_count[key] = form
      return
    end
    size = [old.params.size, form.params.size].max
    old.params = (0...size).map { |i| ((old.params[i] || []) + (form.params[i] || [])).uniq }
    old.returns = (old.returns + form.returns).uniq
    old.version = [old.version, form.version].compact.min_by { |v| version_key(v) }
    old.yields ||= form.yields
  end

  Row = Struct.new(:fields)

  # Every row of one stub file.
  def read_file(path)
    rows = []
    stack = []
    comments = []
    File.readlines(path, chomp: true).each do |line|
      if line =~ /\A\s*#/
        comments << line
        next
      end
      indent = line[/\A */].size
      case line
      when /\A(\s*)class\s+([\w:]+)(?:\s*<\s*([\w:]+))?/
        name = Regexp.last_match(2)
        doc = Doc.new(comments)
        stack << [name, indent]
        rows << ["class", name, Regexp.last_match(3) || "Object", doc.version || "-"]
      when /\A(\s*)module\s+([\w:]+)/
        name = Regexp.last_match(2)
        doc = Doc.new(comments)
        stack << [name, indent]
        rows << ["module", name, "-", doc.version || "-"]
      when /\A\s*include\s+([\w:]+)/
        rows << ["include", owner(stack), Regexp.last_match(1)] unless stack.empty?
      when /\A\s*([A-Z]\w*)\s*=\s*nil\s*# Stub value\./
        rows << ["const", owner(stack), Regexp.last_match(1)]
      when /\A\s*def\s+(self\.)?(\S+?)(\(.*\))?\s*\z/
        singleton = !Regexp.last_match(1).nil?
        name = Regexp.last_match(2)
        signature = "#{name}#{Regexp.last_match(3)}"
        doc = Doc.new(comments)
        kind = if stack.empty? then "func"
               elsif singleton then "smethod"
               else "imethod"
               end
        method_version = doc.version || "6.0"
        forms(name, signature, doc, method_version).each do |args, form|
          params = form.params.empty? ? "-" : form.params.map { |alts| alts.join("|") }.join(";")
          returns = form.returns.empty? ? "-" : form.returns.join("|")
          rows << [kind, owner(stack), name, args, params, returns, form.version || method_version,
                   form.yields ? "yield" : "-"]
        end
      when /\A\s*end\s*\z/
        stack.pop if !stack.empty? && stack.last[1] == indent
      end
      comments = [] unless line.strip.empty?
    end
    rows
  end

  def owner(stack)
    stack.empty? ? "Object" : stack.last[0]
  end

  def build(stubs_dir)
    dir = File.directory?(File.join(stubs_dir, "stubs")) ? File.join(stubs_dir, "stubs") : stubs_dir
    files = Dir.glob(File.join(dir, "**", "*.rb")).sort
    raise ArgumentError, "no stubs under #{stubs_dir}" if files.empty?

    files.flat_map { |f| read_file(f) }.uniq
  end

  def write(rows, output, source)
    File.open(output, "w") do |io|
      io.puts "# The host's published Ruby API, one row per line (see tools/host_api/table.rb)."
      io.puts "# Generated from #{source}; do not edit by hand: run `make host-api-table`."
      rows.each { |r| io.puts r.join("\t") }
    end
  end
end

if $PROGRAM_NAME == __FILE__
  stubs, output = ARGV
  abort "usage: ruby tools/host_api/table.rb STUBS_DIR OUTPUT" unless stubs && output
  abort "table: no stubs at #{stubs} (set HOST_API_DIR)" unless File.directory?(stubs)

  readme = File.join(stubs, "README.md")
  release = File.exist?(readme) ? File.read(readme)[/stubs\s+release\s+[\d.]+\s+of\s+[\d-]+/] : nil
  release = release.gsub(/\s+/, " ") if release
  HostApiTable.write(HostApiTable.build(stubs), output, release || "the vendor's stubs")
end
