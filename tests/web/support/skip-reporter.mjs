// Names every skipped case with its engine and reason at the end of the run,
// so that nothing is skipped without a word; a skip that gives no reason fails the run.
export default class SkipReporter {
    constructor() {
        this.skipped = [];
    }
    onTestEnd(test, result) {
        if (result.status !== 'skipped') return;
        const reasons = test.annotations.filter((a) => a.type === 'skip').map((a) => a.description);
        const engine = test.parent.project()?.name ?? '?';
        if (!reasons.some(Boolean)) this.unexplained = true;
        this.skipped.push(`  ${engine}: ${test.title}: ${reasons.join('; ') || 'NO REASON GIVEN'}`);
    }
    onEnd() {
        if (this.skipped.length) console.log(`\nSkipped, and why:\n${this.skipped.join('\n')}`);
        if (this.unexplained) {
            console.log('A case was skipped without saying why.');
            return { status: 'failed' };
        }
        return undefined;
    }
    printsToStdio() {
        return false;
    }
}
