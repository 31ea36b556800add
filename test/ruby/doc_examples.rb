# frozen_string_literal: true

# The @example blocks of the reference's sources, as code to run: each
# example's code, where it stands, and its "# => value" claims turned into
# checks.
module DocExamples
  Example = Struct.new(:path, :line, :title, :code) do
    def name
      "#{File.basename(path)}:#{line}#{title.empty? ? '' : " (#{title.delete('()')})"}"
    end

    # A whole script (it builds its own host or requires files) rather than
    # lines that run inside a test of the kit.
    def script?
      code.match?(/TestKit\.start\b|Desktop\.build\b|^\s*require(_relative)? /)
    end

    def substitute_only?
      title.include?("substitute only")
    end
  end

  module_function

  def in_files(paths)
    paths.flat_map { |path| in_file(path) }
  end

  def in_file(path)
    lines = File.readlines(path, chomp: true)
    nested = lines.any? { |l| l.include?("@!parse") }
    examples = []
    i = 0
    while i < lines.size
      text = comment_text(lines[i], nested)
      tag = text&.match(/\A(\s*)@example\s*(.*)\z/)
      unless tag
        i += 1
        next
      end
      indent = tag[1].size
      body = []
      j = i + 1
      while j < lines.size && (t = comment_text(lines[j], nested)) && (t.strip.empty? || t[/\A */].size > indent)
        body << t
        j += 1
      end
      body.pop while body.last && body.last.strip.empty?
      margin = body.reject { |l| l.strip.empty? }.map { |l| l[/\A */].size }.min || 0
      examples << Example.new(path, i + 2, tag[2].strip, body.map { |l| l[margin..-1] || "" }.join("\n"))
      i = j
    end
    examples
  end

  # A comment line's text without its "#"; inside a "@!parse" block the
  # documentation is a comment within the comment.
  def comment_text(line, nested)
    text = line[/\A\s*#(.*)\z/, 1]
    return text unless text && nested

    text[/\A\s*#(.*)\z/, 1]
  end

  # The code with each "expression  # => literal" line checking its value
  # through check(line, value, expected).
  def with_checks(code, first_line)
    code.lines.each_with_index.map do |line, i|
      claim = line.chomp.match(/\A(\s*)(.+?)\s+# => (.+)\z/)
      next line unless claim && expression?(claim[2]) && (expected = literal(claim[3]))

      "#{claim[1]}check(#{first_line + i}, (#{claim[2]}), #{expected})\n"
    end.join
  end

  def expression?(code)
    RubyVM::InstructionSequence.compile(code)
    true
  rescue SyntaxError
    false
  end

  # The claim as Ruby source when it is a literal value, else nil (a claim
  # in words).
  def literal(text)
    Object.new.instance_eval(text)
    text
  rescue StandardError, SyntaxError
    nil
  end
end
